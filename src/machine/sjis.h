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
// Whole strings; bytes that do not convert become U+FFFD (or "?" towards 932).
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);
