// The pointer arrow laid over the screen.
#include <gtest/gtest.h>

#include <vector>

#include "host/shared/pointer_arrow.h"

namespace {

constexpr int Width = 640, Height = 400;

// The grey 0x80 is neither the arrow's black nor its white, so every pixel the arrow covers counts
// as changed.
std::vector<std::uint8_t> GreyScreen() { return std::vector<std::uint8_t>(Width * Height * 3, 0x80); }

const std::uint8_t* PixelAt(const std::vector<std::uint8_t>& rgb, int x, int y) {
  return rgb.data() + (y * Width + x) * 3;
}

// Looks at the red byte alone, which is enough because the arrow test checks that red, green and
// blue are equal inside the arrow's box.
int ChangedPixels(const std::vector<std::uint8_t>& rgb) {
  int changed = 0;
  for (int i = 0; i < Width * Height; ++i) changed += rgb[i * 3] != 0x80;
  return changed;
}

TEST(WindowPointer, ArrowHasItsTipOnThePositionWithOutlineAndFill) {
  std::vector<std::uint8_t> rgb = GreyScreen();
  DrawPointerArrow(rgb.data(), 100, 50);
  EXPECT_EQ(PixelAt(rgb, 100, 50)[0], 0);      // the tip: outline
  EXPECT_EQ(PixelAt(rgb, 101, 53)[0], 255);    // inside: white
  EXPECT_EQ(PixelAt(rgb, 99, 50)[0], 0x80);    // left of the tip: untouched
  EXPECT_EQ(PixelAt(rgb, 100, 49)[0], 0x80);   // above it
  EXPECT_EQ(PixelAt(rgb, 111, 50)[0], 0x80);   // right of the arrow's first row
  int black = 0, white = 0;
  for (int y = 50; y < 50 + ArrowHeight; ++y) {
    for (int x = 100; x < 100 + ArrowWidth; ++x) {
      const std::uint8_t* pixel = PixelAt(rgb, x, y);
      EXPECT_EQ(pixel[0], pixel[1]);
      EXPECT_EQ(pixel[1], pixel[2]);
      black += pixel[0] == 0;
      white += pixel[0] == 255;
    }
  }
  EXPECT_GT(white, 40);
  EXPECT_GT(black, 30);
  // The left side counts the whole screen, the right side only the box. They agree only if nothing
  // outside was touched and no third shade was drawn inside.
  EXPECT_EQ(ChangedPixels(rgb), black + white);  // nothing outside its box
}

TEST(WindowPointer, ArrowAtTheEdgesIsCutOff) {
  std::vector<std::uint8_t> whole = GreyScreen();
  DrawPointerArrow(whole.data(), 300, 200);
  int all = ChangedPixels(whole);
  // X = 640 and Y = 400 are the first positions off the screen, and X = -ArrowWidth puts the last
  // column at -1. Unclipped, a pixel at (640, 10) would land on (0, 11), since the rows are
  // contiguous.
  const struct {
    int X, Y;
    bool SomeShown;
  } cases[] = {
      {639, 399, true}, {635, 390, true}, {0, 0, true}, {-5, 10, true}, {640, 10, false}, {10, 400, false},
      {-ArrowWidth, 10, false},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> rgb = GreyScreen();
    DrawPointerArrow(rgb.data(), c.X, c.Y);
    int shown = ChangedPixels(rgb);
    EXPECT_EQ(shown > 0, c.SomeShown) << c.X << "," << c.Y;
    EXPECT_LE(shown, all);
    if (c.X == 0 && c.Y == 0) {
      EXPECT_EQ(shown, all);
    }
  }
}

}  // namespace
