// Pixel access through the plane register and the dithered thumbnails.
#include <cstring>
#include <string>

#include "base/data_area.h"
#include "machine/machine.h"
#include "menu/index_picture.h"
#include "menu_fixture.h"
#include "present/picture_show.h"

using namespace menutest;

namespace {

using IndexThumbnailTest = MenuTest;

// The same mask is expected in every plane, so this check suits a pixel of colour 15 on an
// otherwise clear page.
bool PlanesEmptyExcept(int page, int offset, std::uint8_t mask) {
  for (int plane = 0; plane < PlaneCount; ++plane) {
    for (int i = 0; i < PlaneBytes; ++i) {
      std::uint8_t expected = i == offset ? mask : 0;
      if (Machine().Pages[page].Planes[plane][i] != expected) return false;
    }
  }
  return true;
}

TEST_F(IndexThumbnailTest, PutPixelAddressesTheByteAndBitOfThePixel) {
  struct Case {
    int X, Y, Offset;
    std::uint8_t Mask;
  };
  // The offset is Y * 80 + X / 8 and the mask 80h shifted right by X % 8. For (327, 200) that is
  // 16000 + 40 = 16040 and 80h >> 7 = 01h.
  const Case cases[] = {{0, 0, 0, 0x80}, {639, 399, 31999, 0x01}, {9, 1, 81, 0x40}, {327, 200, 16040, 0x01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
    // Without clearing the page, the pixel of the case before would count as a stray bit.
    FillPage(0, [](int, int) { return 0; });
    SelectDrawPage(0);
    PutPixel(static_cast<std::int16_t>(c.X), static_cast<std::int16_t>(c.Y), 15);
    EXPECT_TRUE(PlanesEmptyExcept(0, c.Offset, c.Mask));
    EXPECT_EQ(GetPixel(static_cast<std::int16_t>(c.X), static_cast<std::int16_t>(c.Y)), 15);
  }
}

TEST_F(IndexThumbnailTest, PutPixelKeepsTheOtherPixelsOfItsByteInEveryPlane) {
  // Pixel 19 starts as neighbours[3], colour 8 (1000b), and becomes 5 (0101b), so plane 3 must be
  // cleared while planes 0 and 2 are set.
  const int neighbours[8] = {15, 10, 3, 8, 12, 6, 9, 14};
  FillPage(1, [&](int x, int y) { return y == 7 && x >= 16 && x < 24 ? neighbours[x - 16] : 0; });
  SelectDrawPage(1);
  PutPixel(19, 7, 5);
  for (int x = 16; x < 24; ++x) {
    EXPECT_EQ(PagePixel(1, x, 7), x == 19 ? 5 : neighbours[x - 16]) << "x " << x;
  }
}

TEST_F(IndexThumbnailTest, PixelAccessWorksOnTheDrawingPageOnly) {
  auto pattern = [](int x, int y) { return (x * 3 + y * 5) % 16; };
  FillPage(0, [](int, int) { return 4; });
  FillPage(1, pattern);
  SelectDrawPage(1);
  // A step of 7 shares no factor with the 8 pixels of a byte, so the samples go through every bit
  // position.
  for (int y = 0; y < ScreenHeight; y += 13) {
    for (int x = 0; x < ScreenWidth; x += 7) {
      ASSERT_EQ(GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)), pattern(x, y));
    }
  }
  SelectDrawPage(0);
  // Page 1 holds 3 at this pixel, so a read from the wrong page cannot give 4.
  EXPECT_EQ(GetPixel(1, 0), 4);
  PutPixel(1, 0, 9);
  EXPECT_EQ(PagePixel(0, 1, 0), 9);
  EXPECT_EQ(PagePixel(1, 1, 0), pattern(1, 0));
}

// Where a component of a given intensity sets its colour bit, worked out by
// hand from the threshold matrix: rows of the 4x4 block, '1' = bit set.
struct LevelPattern {
  std::uint8_t Value;
  const char* Rows[4];
};
// MixedComponentsCombineTheirBits picks rows of this table by index, so a new row belongs at the
// end or those indices must change too.
const LevelPattern LevelPatterns[] = {
    {0x00, {"0000", "0000", "0000", "0000"}},
    {0x0F, {"0000", "0000", "0000", "0000"}},  // the low four bits do not count
    {0x10, {"0000", "0000", "0000", "0000"}},
    {0x20, {"1000", "0000", "0000", "0000"}},
    {0x3C, {"1010", "0000", "0010", "0000"}},
    {0x70, {"1010", "0101", "1010", "0001"}},
    {0x80, {"1010", "0101", "1010", "0101"}},
    {0xE0, {"1111", "1101", "1111", "0111"}},
    {0xF0, {"1111", "1111", "1111", "1111"}},
    {0xFF, {"1111", "1111", "1111", "1111"}},
};

bool PatternBit(const LevelPattern& pattern, int column, int row) {
  // The block repeats every four pixels. The cell origin (256, 160) is a multiple of 4 both ways,
  // so counting from the cell or from the screen edge gives the same place in the block.
  return pattern.Rows[row % 4][column % 4] == '1';
}

// Fills the hidden page with colour 3, gives entry 3 the components and
// makes the thumbnail of cell (256, 160) on the shown page.
void ThumbnailOfEntry(int red, int green, int blue) {
  GraphicsPage = 0;
  FillPage(1, [](int, int) { return 3; });
  // Colour 8 sets plane 3 throughout the shown page. The thumbnail's colours are 0 to 7, so it
  // must clear that plane as well as write the other three.
  FillPage(0, [](int, int) { return 8; });
  std::memset(CurrentPalette, 0, sizeof CurrentPalette);
  // Entry 3 starts at byte 3 * 3 = 9, and its components lie in the order red, green, blue.
  CurrentPalette[9] = static_cast<std::uint8_t>(red);
  CurrentPalette[10] = static_cast<std::uint8_t>(green);
  CurrentPalette[11] = static_cast<std::uint8_t>(blue);
  MakeThumbnail(256, 160);
}

TEST_F(IndexThumbnailTest, EachComponentIsDitheredByItsIntensityLevel) {
  // Bit 0 is blue, bit 1 red, bit 2 green.
  const struct {
    const char* Name;
    int Bit;
  } components[] = {{"blue", 1}, {"red", 2}, {"green", 4}};
  for (const auto& component : components) {
    for (const LevelPattern& pattern : LevelPatterns) {
      SCOPED_TRACE(std::string(component.Name) + " " + std::to_string(pattern.Value));
      ThumbnailOfEntry(component.Bit == 2 ? pattern.Value : 0, component.Bit == 4 ? pattern.Value : 0,
                       component.Bit == 1 ? pattern.Value : 0);
      // The cell is 128 by 80 pixels, a fifth of the 640 by 400 page in each direction.
      for (int r = 0; r < 80; ++r) {
        for (int c = 0; c < 128; ++c) {
          int expected = PatternBit(pattern, c, r) ? component.Bit : 0;
          ASSERT_EQ(PagePixel(0, 256 + c, 160 + r), expected) << "cell pixel " << c << "," << r;
        }
      }
    }
  }
}

TEST_F(IndexThumbnailTest, MixedComponentsCombineTheirBits) {
  const LevelPattern& red = LevelPatterns[6];    // 80h
  const LevelPattern& green = LevelPatterns[8];  // F0h
  const LevelPattern& blue = LevelPatterns[4];   // 3Ch
  ThumbnailOfEntry(red.Value, green.Value, blue.Value);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      // At column 0, row 0 all three patterns have their bit set, giving 1 + 2 + 4 = 7; at column
      // 1 of that row just green has it, giving 4.
      int expected = (PatternBit(blue, c, r) ? 1 : 0) | (PatternBit(red, c, r) ? 2 : 0) |
                     (PatternBit(green, c, r) ? 4 : 0);
      EXPECT_EQ(PagePixel(0, 256 + c, 160 + r), expected) << c << "," << r;
    }
  }
}

TEST_F(IndexThumbnailTest, SamplesEveryFifthPixelOfEveryFifthLineIntoTheCellOnly) {
  // Samples carry colours 0..14 and every other pixel is colour 15; only
  // some of the colours are white, so a sample taken from a wrong place or
  // read with a wrong plane shows up.
  auto sampleColour = [](int c, int r) { return (c * 7 + r * 3) % 15; };
  // Losing a plane turns some white colour black: 5 becomes 4 without plane 0 and 1 without plane
  // 2, 2 becomes 0 without plane 1, and 8 becomes 0 without plane 3.
  auto isWhite = [](int colour) {
    return colour == 2 || colour == 5 || colour == 8 || colour == 9 || colour == 12;
  };
  GraphicsPage = 1;
  FillPage(0, [&](int x, int y) { return x % 5 == 0 && y % 5 == 0 ? sampleColour(x / 5, y / 5) : 15; });
  FillPage(1, [](int, int) { return 11; });
  std::memset(CurrentPalette, 0, sizeof CurrentPalette);
  for (int entry = 0; entry < 15; ++entry) {
    // F0h sets the bit at every place of the matrix and 0 at none, so a sample comes out as plain
    // 7 or 0 wherever it lands.
    if (isWhite(entry)) std::memset(CurrentPalette + entry * 3, 0xF0, 3);
  }
  CurrentPalette[45] = CurrentPalette[46] = CurrentPalette[47] = 0xFF;  // entry 15 would be white too

  MakeThumbnail(384, 320);

  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      // The cell's 80 lines, 320 to 399, end with the screen, so y needs no upper limit. Pixel
      // (386, 321) is sample (2, 1), colour (14 + 3) % 15 = 2, which is white and gives 7.
      bool inCell = x >= 384 && x < 512 && y >= 320;
      int expected = inCell ? (isWhite(sampleColour(x - 384, y - 320)) ? 7 : 0) : 11;
      ASSERT_EQ(PagePixel(1, x, y), expected) << x << "," << y;
    }
  }
  // The samples come from page 0, yet drawing must be left on the shown page 1 afterwards.
  EXPECT_EQ(Machine().DrawPage, 1);
}

}  // namespace
