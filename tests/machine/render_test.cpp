// The composed screen: the displayed page through the palette and its view,
// with the text layer's glyphs over it.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/shared/unifont.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "machine/screen_render.h"
#include "support/test_host.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// Glyphs for the test: 'A' fills the top-left pixel and the bottom row of
// its 8 pixels; U+3042 is a narrow glyph with only its leftmost column set;
// everything else is missing.
bool TestGlyphs(char32_t code, std::uint16_t rows[16], int& width) {
  for (int y = 0; y < 16; ++y) rows[y] = 0;
  if (code == U'A') {
    rows[0] = 0x8000;
    rows[15] = 0xFF00;
  } else if (code == U'\u3042') {
    for (int y = 0; y < 16; ++y) rows[y] = 0x8000;
  } else {
    return false;
  }
  width = 8;
  return true;
}

void SetPalette(int entry, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::uint8_t request[8] = {6, 0, static_cast<std::uint8_t>(entry), 0, 0, r, g, b};
  GraphicsSetPaletteEntry(request);
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineReset(&host);
    ConsoleReset();
    rgb.assign(ScreenWidth * ScreenHeight * 3, 0);
  }
  Rgb At(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * ScreenWidth + x) * 3];
    return {p[0], p[1], p[2]};
  }
  TestHost host{StillClock};
  std::vector<std::uint8_t> rgb;
};

TEST_F(RenderTest, ShowsTheDisplayedPageThroughPaletteAndView) {
  SetPalette(0, 0x10, 0x20, 0x30);
  SetPalette(5, 0x40, 0x80, 0xC0);
  SetPalette(9, 0xF0, 0x70, 0x00);
  ScreenSetPlaneRegister(0x05);  // colour 5 on pixels 16..23 of line 30
  ScreenWriteByte(30 * 80 + 2, 0xFF);
  GraphicsSelectDrawPage(1);
  ScreenSetPlaneRegister(0x09);  // the hidden page is not shown
  ScreenWriteByte(0, 0xFF);
  GraphicsScroll(16, 0);
  GraphicsScroll(0, 16);

  RenderScreen(rgb.data(), TestGlyphs);
  const Rgb colour0{17, 34, 51}, colour5{68, 136, 204};
  EXPECT_EQ(At(0, 14), colour5);
  EXPECT_EQ(At(7, 14), colour5);
  EXPECT_EQ(At(8, 14), colour0);
  EXPECT_EQ(At(0, 15), colour0);
  EXPECT_EQ(At(0, 0), colour0);
  GraphicsSelectDisplayPage(1);
  RenderScreen(rgb.data(), TestGlyphs);
  EXPECT_EQ(At(0, 0), (Rgb{255, 119, 0}));
  EXPECT_EQ(At(8, 0), colour0);
}

// The upper four bits of a palette byte are the level the machine shows,
// spread evenly from black to full; the lower four bits play no part.
TEST_F(RenderTest, APaletteByteShowsAsItsLevelTimesSeventeen) {
  struct Case {
    std::uint8_t Byte, Shown;
  };
  const Case cases[] = {
      {0x00, 0},   {0x0F, 0},   {0x10, 17},  {0x70, 119}, {0x7F, 119},
      {0x80, 136}, {0xE0, 238}, {0xF0, 255}, {0xFF, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Byte));
    SetPalette(0, c.Byte, c.Byte, c.Byte);
    RenderScreen(rgb.data(), TestGlyphs);
    EXPECT_EQ(At(100, 100), (Rgb{c.Shown, c.Shown, c.Shown}));
  }
}

TEST_F(RenderTest, DrawsGlyphForegroundInTheCellColour) {
  SetPalette(0, 0x10, 0x20, 0x30);
  const Rgb background{17, 34, 51};
  ASSERT_TRUE(ConsoleWriteBytes("\x1b[1v\x1b[3;4H\x1b[31mA\x1b[34m\x82\xa0\x1b[m?"));
  RenderScreen(rgb.data(), TestGlyphs);
  // 'A' in red at cell (row 3, column 4): pixel (24, 32) and the bottom row.
  EXPECT_EQ(At(24, 32), (Rgb{0xFF, 0x00, 0x00}));
  EXPECT_EQ(At(25, 32), background);  // transparent where the glyph is clear
  EXPECT_EQ(At(31, 47), (Rgb{0xFF, 0x00, 0x00}));
  // The narrow glyph of a double-byte character is centred in its 16 pixels.
  EXPECT_EQ(At(32, 40), background);
  EXPECT_EQ(At(36, 40), (Rgb{0x00, 0x00, 0xFF}));
  // A character the font lacks is drawn as the outline of its cell.
  EXPECT_EQ(At(48, 32), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(At(55, 47), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(At(51, 40), background);
  // Cells without a character leave the graphics alone.
  EXPECT_EQ(At(56, 32), background);
  EXPECT_EQ(At(0, 0), background);
}

TEST(UnifontTest, GivesNarrowAndWideGlyphs) {
  std::uint16_t rows[16] = {};
  int width = 0;
  if (!UnifontGlyph(U'A', rows, width)) GTEST_SKIP() << "no Unifont hex file installed";
  EXPECT_EQ(width, 8);
  int set = 0;
  for (std::uint16_t row : rows) {
    EXPECT_EQ(row & 0x00FF, 0);  // a narrow glyph keeps to the top 8 bits
    set += row != 0;
  }
  EXPECT_GT(set, 4);
  ASSERT_TRUE(UnifontGlyph(U'\u3042', rows, width));
  EXPECT_EQ(width, 16);
  EXPECT_FALSE(UnifontGlyph(U'\U0010FFFF', rows, width));
}

}  // namespace
