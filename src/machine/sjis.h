// Code page 932 (Shift-JIS) text, converted exactly as glibc's iconv "CP932"
// converts it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The components of a DOS path (Shift-JIS bytes): "\\" and "/" separate, a
// trail byte 5Ch never does, and empty components (doubled separators) are
// dropped. A UTF-8 path (sjis false) splits at every "\\" and "/".
std::vector<std::string> SplitDosPath(std::string_view path, bool sjis = true);
// The text with its single-byte a-z upper-cased; the trail bytes of
// double-byte characters stay as they are.
std::string SjisAsciiUpper(std::string_view sjis);
