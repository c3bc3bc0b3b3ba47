// Block write and read of the graphics firmware: layout, clipping at the
// screen edges, the partial last byte of a row and refused buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/machine.h"
#include "machine_test_requests.h"
#include "support/test_host.h"

namespace {

class BlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineReset(&host);
    // Large enough for a block of the whole screen: 80 bytes a row, 4 planes and 400 lines make
    // 128000 of these 131072 bytes.
    memory.assign(0x20000, 0);
    MapMemory(TestSegment, memory.data(), static_cast<std::uint32_t>(memory.size()));
  }
  // The buffer goes to the start of the mapped memory, where the request's offset 0 points; it
  // must not be larger than that memory.
  void Put(const std::vector<std::uint8_t>& buffer, int x1, int y1, int x2, int y2) {
    std::memcpy(memory.data(), buffer.data(), buffer.size());
    GraphicsPutBlock(BlockRequest(0, x1, y1, x2, y2).data());
  }
  TestHost host{StillClock};
  std::vector<std::uint8_t> memory;
};

TEST_F(BlockTest, PutsPlaneRowsAsLaidOut) {
  // 12 pixels by 1 line: colour 1 on pixels 8..11 only, so plane 0's row is
  // 00h F0h and the other planes are empty; colour 8 over it on line 1.
  const std::vector<std::uint8_t> bytes = {0x00, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  Put(bytes, 100, 50, 111, 50);
  for (int x = 100; x <= 111; ++x) EXPECT_EQ(PagePixel(0, x, 50), x >= 108 ? 1 : 0) << x;

  // Neither the left edge nor the width is a multiple of 8 here (203 = 25 * 8 + 3, width 13), so
  // the rows have to be shifted across screen bytes. The formula mixes the colours so that a
  // swapped plane, row or pixel shows up.
  auto colourOf = [](int x, int y) { return (x * 3 + y * 5) % 16; };
  Put(PlaneBuffer(13, 3, colourOf), 203, 7, 215, 9);
  for (int y = 7; y <= 9; ++y)
    for (int x = 203; x <= 215; ++x) EXPECT_EQ(PagePixel(0, x, y), colourOf(x - 203, y - 7));
}

TEST_F(BlockTest, PutKeepsPixelsBesideTheRectangle) {
  FillDrawPage(9);
  // Five pixels leave three padding bits in each buffer byte. Drawn by mistake, they would fall on
  // pixels 8 to 10, which is why pixel 8 is checked below.
  Put(PlaneBuffer(5, 2, [](int, int) { return 6; }), 3, 10, 7, 11);
  EXPECT_EQ(PagePixel(0, 2, 10), 9);
  EXPECT_EQ(PagePixel(0, 3, 10), 6);
  EXPECT_EQ(PagePixel(0, 7, 11), 6);
  EXPECT_EQ(PagePixel(0, 8, 11), 9);  // same byte as pixel 7: padding bits are not drawn
  EXPECT_EQ(PagePixel(0, 5, 9), 9);
  EXPECT_EQ(PagePixel(0, 5, 12), 9);
}

TEST_F(BlockTest, GetReadsWhatWasPutAndZeroesThePadding) {
  FillDrawPage(15);
  auto colourOf = [](int x, int y) { return (x + 2 * y) % 16; };
  Put(PlaneBuffer(12, 4, colourOf), 40, 40, 51, 43);
  // Wipes the buffer that Put left behind, as otherwise a read that stored nothing would still
  // compare equal. The block takes 2 bytes * 4 planes * 4 lines = 32, and the other 32 bytes show
  // any overrun.
  std::memset(memory.data(), 0xAA, 64);
  GraphicsGetBlock(BlockRequest(0, 40, 40, 51, 43).data());
  EXPECT_EQ(std::vector<std::uint8_t>(memory.begin(), memory.begin() + 32), PlaneBuffer(12, 4, colourOf));
  EXPECT_EQ(memory[32], 0xAA);  // nothing written past the block
}

// The corners are inclusive and may lie off the screen. For 636,398 to 643,401 the block is 8 by
// 4, but only x 636..639 and y 398..399 are visible, which gives 4 * 2 pixels.
struct ClipCase {
  int X1, Y1, X2, Y2;
  int Visible;  // pixels of the rectangle on the screen
};

// Each case runs through both tests below, so that drawing and reading are held to the same
// clipping.
class BlockClipTest : public BlockTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(BlockClipTest, PutDrawsOnlyTheOnScreenPart) {
  const ClipCase& c = GetParam();
  int width = c.X2 - c.X1 + 1, height = c.Y2 - c.Y1 + 1;
  Put(PlaneBuffer(width, height, [](int, int) { return 12; }), c.X1, c.Y1, c.X2, c.Y2);
  int drawn = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      bool inside = x >= c.X1 && x <= c.X2 && y >= c.Y1 && y <= c.Y2;
      int colour = PagePixel(0, x, y);
      EXPECT_EQ(colour, inside ? 12 : 0) << x << "," << y;
      drawn += colour != 0;
      // Stops at the first wrong pixel, since a wrong block could otherwise report a failure for
      // each of the 256000 pixels.
      if (colour != (inside ? 12 : 0)) return;
    }
  // The count written by hand in the case is a second check, independent of the `inside`
  // expression above.
  EXPECT_EQ(drawn, c.Visible);
}

TEST_P(BlockClipTest, GetReadsOffScreenPixelsAsColourZero) {
  const ClipCase& c = GetParam();
  // With colour 12 on the whole page, a zero in the buffer can only stand for a pixel off the
  // screen.
  FillDrawPage(12);
  int width = c.X2 - c.X1 + 1, height = c.Y2 - c.Y1 + 1;
  GraphicsGetBlock(BlockRequest(0, c.X1, c.Y1, c.X2, c.Y2).data());
  int seen = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int sx = c.X1 + x, sy = c.Y1 + y;
      bool onScreen = sx >= 0 && sx < ScreenWidth && sy >= 0 && sy < ScreenHeight;
      // The buffer keeps the layout of the full rectangle even when it is clipped, so it is
      // indexed from the rectangle's own corner and not from the screen's.
      int colour = BufferColour(memory.data(), width, height, x, y);
      ASSERT_EQ(colour, onScreen ? 12 : 0) << sx << "," << sy;
      seen += colour != 0;
    }
  EXPECT_EQ(seen, c.Visible);
}

INSTANTIATE_TEST_SUITE_P(Edges, BlockClipTest,
                         ::testing::Values(ClipCase{-4, -2, 3, 1, 4 * 2},        // top-left corner
                                           ClipCase{636, 398, 643, 401, 4 * 2},  // bottom-right corner
                                           ClipCase{630, 10, 650, 10, 10},       // past the right edge
                                           ClipCase{-20, 5, -1, 8, 0},           // wholly left
                                           ClipCase{0, 400, 15, 415, 0},         // wholly below
                                           ClipCase{0, 0, 639, 399, 640 * 400}));

TEST_F(BlockTest, RefusesBuffersOutsideTheMappedMemoryAndEmptyRectangles) {
  FillDrawPage(3);
  // One filling serves both directions: a block drawn from FFh bytes would show as colour 15 on
  // the page of 3, and a block read from that page would put zeros in the memory for the planes
  // that colour 3 leaves empty.
  std::memset(memory.data(), 0xFF, memory.size());
  const std::array<std::uint8_t, 14> refused[] = {
      BlockRequest(0, 0, 0, 639, 399, 0x0080),          // starts before the memory
      BlockRequest(0xFFF0, 0, 0, 639, 399, 0x1100),     // runs past its end
      BlockRequest(0, 10, 10, 9, 20),                   // x2 < x1
      BlockRequest(0, 10, 10, 20, 9),                   // y2 < y1
  };
  for (const auto& request : refused) {
    GraphicsPutBlock(request.data());
    GraphicsGetBlock(request.data());
  }
  // A step of 7 has no common factor with 8, so the samples fall on every bit position of a screen
  // byte without visiting each pixel.
  for (int y = 0; y < ScreenHeight; y += 7)
    for (int x = 0; x < ScreenWidth; x += 7) ASSERT_EQ(PagePixel(0, x, y), 3);
  for (std::uint8_t byte : memory) ASSERT_EQ(byte, 0xFF);
}

TEST_F(BlockTest, WorksOnTheDrawingPageOnly) {
  GraphicsSelectDrawPage(1);
  Put(PlaneBuffer(8, 1, [](int, int) { return 5; }), 0, 0, 7, 0);
  EXPECT_EQ(PagePixel(1, 0, 0), 5);
  EXPECT_EQ(PagePixel(0, 0, 0), 0);
  // Page 1 is still the selected page, so the clear has to remove the pixel just drawn there.
  GraphicsClearDrawPage();
  EXPECT_EQ(PagePixel(1, 0, 0), 0);
}

}  // namespace
