// The generated code page 932 tables against glibc's iconv, code by code:
// every byte, every pair of bytes, every code point of the Basic
// Multilingual Plane, and broken text, converted both ways.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "machine/iconv_cp932.h"
#include "machine/sjis.h"

namespace {

std::string Hex(std::string_view bytes) {
  std::string text;
  char digits[4];
  for (char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(c));
    text += digits;
  }
  return text;
}

// Collects the inputs that convert otherwise than iconv converts them.
struct Differences {
  std::vector<std::string> Inputs;
  void Check(std::string_view input, const std::string& ours, const std::string& iconv) {
    if (ours != iconv) Inputs.push_back(Hex(input) + "-> " + Hex(ours) + "instead of " + Hex(iconv));
  }
  std::string First() const {
    std::string text = std::to_string(Inputs.size()) + " differ, first:\n";
    for (std::size_t i = 0; i < Inputs.size() && i < 8; ++i) text += Inputs[i] + "\n";
    return text;
  }
};

// Code points as UTF-8 by the plain bit pattern, so that surrogates come out
// as the ill-formed sequences they make.
std::string PlainUtf8(char32_t code) {
  std::string bytes;
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
  } else if (code < 0x10000) {
    bytes += {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
              static_cast<char>(0x80 | (code & 0x3F))};
  } else {
    bytes += {static_cast<char>(0xF0 | code >> 18), static_cast<char>(0x80 | (code >> 12 & 0x3F)),
              static_cast<char>(0x80 | (code >> 6 & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
  }
  return bytes;
}

class SjisIconvTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!IconvHasCp932()) GTEST_SKIP() << "this C library's iconv has no CP932";
  }
};

TEST_F(SjisIconvTest, EveryByteAndPairReadsAsIconvReadsIt) {
  Differences strings, characters;
  for (int lead = 0; lead < 256; ++lead) {
    std::string single(1, static_cast<char>(lead));
    strings.Check(single, SjisToUtf8(single), IconvSjisToUtf8(single));
    for (int trail = 0; trail < 256; ++trail) {
      std::string pair = single + static_cast<char>(trail);
      strings.Check(pair, SjisToUtf8(pair), IconvSjisToUtf8(pair));
      auto l = static_cast<std::uint8_t>(lead), t = static_cast<std::uint8_t>(trail);
      characters.Check(pair, PlainUtf8(SjisCharToUnicode(l, t)), PlainUtf8(IconvSjisCharToUnicode(l, t)));
    }
  }
  EXPECT_TRUE(strings.Inputs.empty()) << strings.First();
  EXPECT_TRUE(characters.Inputs.empty()) << characters.First();
}

TEST_F(SjisIconvTest, EveryCodePointWritesAsIconvWritesIt) {
  Differences differences;
  for (char32_t code = 0; code < 0x10000; ++code) {
    std::string utf8 = PlainUtf8(code);
    differences.Check(utf8, Utf8ToSjis(utf8), IconvUtf8ToSjis(utf8));
  }
  for (char32_t code = 0x10000; code < 0x110000; code += 0x3F1) {  // a sample of the other planes
    std::string utf8 = PlainUtf8(code);
    differences.Check(utf8, Utf8ToSjis(utf8), IconvUtf8ToSjis(utf8));
  }
  EXPECT_TRUE(differences.Inputs.empty()) << differences.First();
}

// Runs of bytes drawn mostly from those where the two encodings have their
// edges: lead and trail bytes, continuation bytes, and the leads of
// overlong, surrogate and out-of-range UTF-8.
TEST_F(SjisIconvTest, BrokenTextConvertsAsIconvConvertsIt) {
  const unsigned char edges[] = {0x00, 0x0A, 0x3F, 0x40, 0x5C, 0x7E, 0x7F, 0x80, 0x81, 0x85, 0x87, 0x8F,
                                 0x9F, 0xA0, 0xA1, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE3, 0xED, 0xEF,
                                 0xF0, 0xF4, 0xF5, 0xFA, 0xFC, 0xFD, 0xFF};
  std::mt19937 random(932);
  std::uniform_int_distribution<int> length(1, 12), any(0, 255), pick(0, sizeof edges - 1), coin(0, 3);
  Differences toUtf8, toSjis;
  for (int run = 0; run < 20000; ++run) {
    std::string bytes;
    for (int i = length(random); i > 0; --i)
      bytes += static_cast<char>(coin(random) == 0 ? any(random) : edges[pick(random)]);
    toUtf8.Check(bytes, SjisToUtf8(bytes), IconvSjisToUtf8(bytes));
    toSjis.Check(bytes, Utf8ToSjis(bytes), IconvUtf8ToSjis(bytes));
  }
  EXPECT_TRUE(toUtf8.Inputs.empty()) << toUtf8.First();
  EXPECT_TRUE(toSjis.Inputs.empty()) << toSjis.First();
}

TEST_F(SjisIconvTest, IllFormedUtf8ConvertsAsIconvConvertsIt) {
  const std::string cases[] = {
      "\xC0\x80",          "\xC1\xBF",         "\xE0\x80\x80",     "\xE0\x9F\xBF",  // overlong
      "\xF0\x8F\xBF\xBF",  "\xED\xA0\x80",     "\xED\xBF\xBF",                      // surrogates
      "\xF4\x90\x80\x80",  "\xF5\x80\x80\x80", "\xF8\x88\x80\x80\x80",              // beyond U+10FFFF
      "\xE3\x81",          "a\xE3\x81" "b",    "\xF0\x9F\x98",     "\x80\xBF",       // cut short, stray
      "\xEF\xBF\xBD",      "\xEF\xBC\xBC",     "\xE2\x88\xA5",     "\xC2\xA5",       // replacement, vendor codes
  };
  Differences differences;
  for (const std::string& utf8 : cases) differences.Check(utf8, Utf8ToSjis(utf8), IconvUtf8ToSjis(utf8));
  EXPECT_TRUE(differences.Inputs.empty()) << differences.First();
}

}  // namespace
