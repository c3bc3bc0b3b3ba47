// Code page 932 conversions: the bytes where it differs from plain Shift-JIS,
// the vendor rows, and what becomes of bytes that do not convert.
#include <gtest/gtest.h>

#include <string>

#include "machine/sjis.h"

namespace {

TEST(SjisTest, ConvertsToUtf8) {
  struct Case {
    std::string Sjis, Utf8;
  };
  const Case cases[] = {
      {"C:\\PXA\\CAT01.PI", "C:\\PXA\\CAT01.PI"},    // 5Ch stays the backslash
      {"~", "~"},
      {"\x82\xa0\x83\x41", "\xe3\x81\x82\xe3\x82\xa2"},  // hiragana A, katakana A
      {"\x87\x40", "\xe2\x91\xa0"},                    // NEC row: circled 1
      {"\xfa\x40", "\xe2\x85\xb0"},                    // IBM row: small roman 1
      {"\xb1", "\xef\xbd\xb1"},                        // half-width katakana A
      {"a\x85\x40" "b", "a\xef\xbf\xbd" "b"},          // unmapped pair: one replacement
      {"a\xa0" "b", "a\xef\xbf\xbd" "b"},              // unmapped single byte
      {"ab\x82", "ab\xef\xbf\xbd"},                    // lead byte at the end
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SjisToUtf8(c.Sjis), c.Utf8) << c.Sjis;
}

TEST(SjisTest, LongTextConvertsWhole) {
  std::string sjis, utf8;
  for (int i = 0; i < 500; ++i) {
    sjis += "\x88\x9f-";
    utf8 += "\xe4\xba\x9c-";
  }
  EXPECT_EQ(SjisToUtf8(sjis), utf8);
  EXPECT_EQ(Utf8ToSjis(utf8), sjis);
}

TEST(SjisTest, ConvertsFromUtf8) {
  struct Case {
    std::string Utf8, Sjis;
  };
  const Case cases[] = {
      {"/home/\xe7\x8c\xab.pi", "/home/\x94\x4c.pi"},  // a cat
      {"\xe2\x91\xa0", "\x87\x40"},
      {"x\xf0\x9f\x98\x80y", "x?y"},   // no such character in 932
      {"x\xe3\x81" "y", "x?y"},        // broken sequence: the byte after it survives
      {"\xff", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToSjis(c.Utf8), c.Sjis) << c.Utf8;
}

TEST(SjisTest, LeadBytesAndSingleCharacters) {
  for (int byte = 0; byte < 256; ++byte) {
    bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    EXPECT_EQ(IsSjisLeadByte(static_cast<std::uint8_t>(byte)), lead) << byte;
  }
  EXPECT_EQ(SjisCharToUnicode('A', 0), U'A');
  EXPECT_EQ(SjisCharToUnicode(0x5C, 0), U'\\');
  EXPECT_EQ(SjisCharToUnicode(0x82, 0xA0), U'\u3042');
  EXPECT_EQ(SjisCharToUnicode(0x81, 0x5F), U'\uFF3C');  // full-width backslash
  EXPECT_EQ(SjisCharToUnicode(0x82, 0x0A), U'\uFFFD');  // 0Ah cannot trail
  EXPECT_EQ(SjisCharToUnicode(0x85, 0x40), U'\uFFFD');
}

}  // namespace
