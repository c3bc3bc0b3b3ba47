// Code page 932 (Shift-JIS) text, converted exactly as glibc's iconv "CP932"
// converts it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// True when byte may lead a double-byte character.
bool IsSjisLeadByte(std::uint8_t byte);
// The Unicode code point of a single- or double-byte character; U+FFFD when
// it has none.
char32_t SjisCharToUnicode(std::uint8_t lead, std::uint8_t trail);
// The well-formed UTF-8 character at the front of utf8 (shortest form, no
// surrogate, at most U+10FFFF): its code point and length in bytes; length 0
// when the bytes there are no such character or are cut short.
struct Utf8Char {
  char32_t Code = 0;
  std::size_t Length = 0;
};
Utf8Char ReadUtf8Char(std::string_view utf8);
// Appends the UTF-8 bytes of a code point (at most U+10FFFF).
void AppendUtf8(std::string& output, char32_t code);
// Whole strings; bytes that do not convert become U+FFFD (or "?" towards 932).
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);
