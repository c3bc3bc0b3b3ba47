// glibc's iconv "CP932" driven as PXAVU converted text before it had its own
// tables: the reference that the tables are checked against.
#pragma once

#include <string>
#include <string_view>

// False when this C library's iconv has no CP932.
bool IconvHasCp932();
// As SjisToUtf8, SjisCharToUnicode and Utf8ToSjis (machine/sjis.h), by iconv.
std::string IconvSjisToUtf8(std::string_view sjis);
char32_t IconvSjisCharToUnicode(unsigned char lead, unsigned char trail);
std::string IconvUtf8ToSjis(std::string_view utf8);
