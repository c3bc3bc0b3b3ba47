// The hardware scroll: per-page view offsets that accumulate and wrap, block
// transfers and direct access through the view, the other page unmoved.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/machine.h"
#include "machine_test_requests.h"
#include "support/test_host.h"

namespace {

class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineReset(&host);
    memory.assign(0x20000, 0);
    MapMemory(TestSegment, memory.data(), static_cast<std::uint32_t>(memory.size()));
  }
  void PutSolid(int x1, int y1, int x2, int y2, int colour) {
    auto buffer = PlaneBuffer(x2 - x1 + 1, y2 - y1 + 1, [&](int, int) { return colour; });
    std::memcpy(memory.data(), buffer.data(), buffer.size());
    GraphicsPutBlock(BlockRequest(0, x1, y1, x2, y2).data());
  }
  TestHost host{StillClock};
  std::vector<std::uint8_t> memory;
};

TEST_F(ScrollTest, OffsetsAccumulateAndWrapLikeARing) {
  struct Step {
    int Lines, Pixels, Count;
  };
  struct Case {
    std::vector<Step> Steps;
    int ViewLines, ViewPixels;
  };
  const Case cases[] = {
      {{{16, 0, 3}}, 48, 0},
      {{{-16, 0, 1}}, 384, 0},
      {{{16, 0, 25}}, 0, 0},  // 25 x 16 = 400 lines: back where it started
      {{{0, -16, 1}}, 0, 624},
      {{{0, 16, 41}}, 0, 16},
      {{{16, 0, 2}, {0, 16, 3}, {-16, 0, 5}, {0, -16, 1}}, 352, 32},
  };
  for (const Case& c : cases) {
    MachineReset(&host);
    for (const Step& step : c.Steps)
      for (int i = 0; i < step.Count; ++i)
        GraphicsScroll(static_cast<std::int16_t>(step.Lines), static_cast<std::int16_t>(step.Pixels));
    EXPECT_EQ(Machine().Pages[0].ViewLines, c.ViewLines);
    EXPECT_EQ(Machine().Pages[0].ViewPixels, c.ViewPixels);
  }
}

TEST_F(ScrollTest, ScrollingUpShowsLaterLinesAndLeftShowsLaterPixels) {
  PutSolid(20, 30, 20, 30, 3);
  GraphicsScroll(16, 0);
  EXPECT_EQ(ShownPixel(20, 14), 3);
  GraphicsScroll(0, 16);
  EXPECT_EQ(ShownPixel(4, 14), 3);
  EXPECT_EQ(PagePixel(0, 20, 30), 3);
}

TEST_F(ScrollTest, BlockTransfersAddressTheScreenAsShown) {
  GraphicsScroll(16, 0);
  GraphicsScroll(0, 16);
  // The strip at the bottom right of the view lands, wrapped, at the top of the page.
  PutSolid(624, 384, 639, 399, 7);
  EXPECT_EQ(PagePixel(0, 0, 0), 7);
  EXPECT_EQ(PagePixel(0, 15, 15), 7);
  EXPECT_EQ(PagePixel(0, 624, 384), 0);
  EXPECT_EQ(ShownPixel(624, 384), 7);
  EXPECT_EQ(ShownPixel(639, 399), 7);

  GraphicsGetBlock(BlockRequest(0, 624, 384, 639, 399).data());
  EXPECT_EQ(BufferColour(memory.data(), 16, 16, 0, 0), 7);
  GraphicsGetBlock(BlockRequest(0, 0, 0, 15, 15).data());
  EXPECT_EQ(BufferColour(memory.data(), 16, 16, 0, 0), 0);
}

TEST_F(ScrollTest, DirectScreenMemoryAddressesThePageAsShown) {
  GraphicsScroll(16, 16);
  ScreenSetPlaneRegister(0x01);
  ScreenWriteByte(0, 0x80);
  EXPECT_EQ(PagePixel(0, 16, 16), 1);
  EXPECT_EQ(ShownPixel(0, 0), 1);
  EXPECT_EQ(ScreenReadByte(0), 0x80);
  // The last byte of the screen is the byte before the view's start, wrapped.
  ScreenWriteByte(PlaneBytes - 1, 0x01);
  EXPECT_EQ(ShownPixel(639, 399), 1);
  EXPECT_EQ(PagePixel(0, 15, 15), 1);
  // A page whose view never moved is addressed as its memory.
  GraphicsSelectDrawPage(1);
  ScreenWriteByte(0, 0x80);
  EXPECT_EQ(PagePixel(1, 0, 0), 1);
}

TEST_F(ScrollTest, OnlyTheDisplayedPageMovesAndEachPageKeepsItsOffset) {
  GraphicsSelectDrawPage(1);
  GraphicsScroll(16, 16);  // page 0 is displayed
  EXPECT_EQ(Machine().Pages[0].ViewLines, 16);
  EXPECT_EQ(Machine().Pages[1].ViewLines, 0);
  EXPECT_EQ(Machine().Pages[1].ViewPixels, 0);

  PutSolid(0, 0, 7, 0, 9);  // page 1 is unmoved: lands where asked
  EXPECT_EQ(PagePixel(1, 0, 0), 9);

  GraphicsSelectDisplayPage(1);
  EXPECT_EQ(ShownPixel(0, 0), 9);
  GraphicsSelectDisplayPage(0);
  GraphicsClearDrawPage();
  EXPECT_EQ(Machine().Pages[0].ViewLines, 16);  // nothing resets the view
}

}  // namespace
