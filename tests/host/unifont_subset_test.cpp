// The font subset of the build (pxavu-font.hex) against the installed
// Unifont it was made from, and the reading of hex files a host names.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/shared/unifont.h"
#include "machine/sjis.h"

namespace {

namespace fs = std::filesystem;

// The font file written by the build, opened by the first two tests, so it must exist before they
// run.
const std::string SubsetPath = PXAVU_BINARY_DIR "/pxavu-font.hex";

// Tries all 65,536 lead and trail pairs, valid or not; the set folds repeats together, so the many
// unmapped pairs leave a single U+FFFD.
std::set<char32_t> ShownCodePoints() {
  std::set<char32_t> codes;
  for (int lead = 0; lead < 256; ++lead)
    for (int trail = 0; trail < 256; ++trail)
      codes.insert(SjisCharToUnicode(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)));
  return codes;
}

struct Glyph {
  bool Found = false;
  int Width = 0;
  std::uint16_t Rows[16] = {};
  // Found is compared too, so a code missing from both fonts counts as equal, while one missing
  // from only one of them differs.
  bool operator==(const Glyph& other) const {
    return Found == other.Found && Width == other.Width && std::equal(Rows, Rows + 16, other.Rows);
  }
};

Glyph GlyphOf(const UnifontTable& font, char32_t code) {
  Glyph glyph;
  glyph.Found = FindUnifontGlyph(font, code, glyph.Rows, glyph.Width);
  return glyph;
}

TEST(UnifontSubsetTest, HoldsEveryShownGlyphOfTheInstalledFontAndNothingElse) {
  UnifontTable installed, subset;
  if (!ReadInstalledUnifont(installed)) GTEST_SKIP() << "no Unifont hex file installed";
  ASSERT_TRUE(ReadUnifont(SubsetPath, subset)) << SubsetPath;
  std::set<char32_t> shown = ShownCodePoints();
  int differing = 0;
  std::size_t held = 0;
  for (char32_t code : shown) {
    Glyph full = GlyphOf(installed, code);
    // Counts the shown codes the installed font has. With no differences, a subset of exactly this
    // many entries has no room for an extra glyph or a duplicate.
    held += full.Found;
    // The && counts mismatches only, and each one is counted, but just the first five are printed.
    if (!(GlyphOf(subset, code) == full) && ++differing <= 5) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(code);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(subset.Entries.size(), held);  // no glyph that no code page 932 text can show
  // Guards against a pass on nearly empty fonts, where the comparisons above would agree
  // trivially.
  EXPECT_GT(held, 7000u);
  EXPECT_TRUE(GlyphOf(subset, U'\u3042').Found);
  EXPECT_TRUE(GlyphOf(subset, U'\uFFFD').Found);  // what unmapped codes show
  EXPECT_FALSE(GlyphOf(subset, U'\u0100').Found);  // a letter no code page 932 byte reads as
}

TEST(UnifontSubsetTest, HostChosenFileReplacesTheInstalledFont) {
  UnifontTable subset;
  ASSERT_TRUE(ReadUnifont(SubsetPath, subset));
  Glyph before;
  // U+0100 is the probe because the subset lacks it: finding it shows that another font is in use.
  bool installed = UnifontGlyph(U'\u0100', before.Rows, before.Width);
  EXPECT_FALSE(UseUnifontFile(SubsetPath + ".missing"));
  Glyph same;
  EXPECT_EQ(UnifontGlyph(U'\u0100', same.Rows, same.Width), installed);  // unchanged by the failure
  ASSERT_TRUE(UseUnifontFile(SubsetPath));
  Glyph chosen;
  chosen.Found = UnifontGlyph(U'\u732B', chosen.Rows, chosen.Width);
  EXPECT_EQ(chosen, GlyphOf(subset, U'\u732B'));
  EXPECT_TRUE(chosen.Found);
  // No falling back to the installed font once a file is chosen.
  EXPECT_FALSE(UnifontGlyph(U'\u0100', chosen.Rows, chosen.Width));
}

class UnifontFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pxavu-font-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern must be writable, and it holds the
    // real name only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(Dir + "/" + name) << text;
    return Dir + "/" + name;
  }
  std::string Dir;
};

TEST_F(UnifontFileTest, ReadsNarrowAndWideLinesTheFirstOfACodeWinning) {
  // Sixteen rows of two hex digits make a narrow glyph of 32 digits; four digits a row make a wide
  // one of 64.
  std::string narrow(32, '0'), wide(64, 'F'), other(32, '8');
  std::string path = Write("font.hex", "0041:" + narrow + "\r\n3042:" + wide + "\nbroken line\n0041:" + other + "\n");
  UnifontTable font;
  ASSERT_TRUE(ReadUnifont(path, font));
  // Both 0041 lines are kept and the broken line adds nothing: 2 + 1 = 3. The lookup below must
  // give row 0 as 0 from the first line, not 0x88 from the second.
  EXPECT_EQ(font.Entries.size(), 3u);
  Glyph a = GlyphOf(font, U'A'), hiragana = GlyphOf(font, U'\u3042');
  EXPECT_EQ(a.Width, 8);
  EXPECT_EQ(a.Rows[0], 0);
  EXPECT_EQ(hiragana.Width, 16);
  EXPECT_EQ(hiragana.Rows[15], 0xFFFF);
}

TEST_F(UnifontFileTest, RefusesWhatIsNoFontFile) {
  std::string empty = Write("empty.hex", "no glyphs here\n");
  std::string big = Write("big.hex", "");
  // Extends the empty file to 17 MiB without writing any data.
  ASSERT_EQ(truncate(big.c_str(), 17 << 20), 0);
  UnifontTable font;
  for (const std::string& path : {empty, big, Dir, Dir + "/missing.hex"})
    EXPECT_FALSE(ReadUnifont(path, font)) << path;
  // One table serves all four attempts, so a refusal that left entries behind would show here.
  EXPECT_TRUE(font.Entries.empty());
}

}  // namespace
