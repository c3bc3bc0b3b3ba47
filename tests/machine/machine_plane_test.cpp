// Screen memory through the plane register: write mask, read plane, words,
// the drawing page, and offsets past the plane.
#include <gtest/gtest.h>

#include "machine/machine.h"
#include "support/test_host.h"

namespace {

class PlaneTest : public ::testing::Test {
 protected:
  void SetUp() override { MachineReset(&host); }
  static std::uint8_t PlaneByte(int page, int plane, int offset) {
    return Machine().Pages[page].Planes[plane][offset];
  }
  TestHost host{StillClock};
};

TEST_F(PlaneTest, WritesGoToEveryEnabledPlaneAndReadsComeFromTheReadPlane) {
  struct Case {
    std::uint8_t Register;
    bool Written[4];
  };
  const Case cases[] = {
      {0x01, {true, false, false, false}}, {0x05, {true, false, true, false}},
      {0xC8, {false, false, false, true}}, {0x0F, {true, true, true, true}},
      {0x40, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    MachineReset(&host);
    ScreenSetPlaneRegister(c.Register);
    ScreenWriteByte(1234, 0x5A);
    for (int plane = 0; plane < 4; ++plane) {
      EXPECT_EQ(PlaneByte(0, plane, 1234), c.Written[plane] ? 0x5A : 0) << int(c.Register) << " " << plane;
      ScreenSetPlaneRegister(static_cast<std::uint8_t>(plane << 6));
      EXPECT_EQ(ScreenReadByte(1234), PlaneByte(0, plane, 1234));
      ScreenSetPlaneRegister(c.Register);
    }
  }
}

// Setting one pixel to colour 5 the way a pixel routine does: read plane p,
// change one bit, write plane p back; the byte's other pixels are kept.
TEST_F(PlaneTest, ReadModifyWriteOfOnePixelKeepsTheOthers) {
  const std::uint8_t before[4] = {0x81, 0x42, 0xFF, 0x00};
  for (int plane = 0; plane < 4; ++plane) {
    ScreenSetPlaneRegister(static_cast<std::uint8_t>(1u << plane));
    ScreenWriteByte(80 * 3 + 2, before[plane]);
  }
  const int colour = 5, bit = 0x80 >> 3;  // pixel 19 of line 3
  for (int plane = 0; plane < 4; ++plane) {
    ScreenSetPlaneRegister(static_cast<std::uint8_t>(plane * 0x40 + (1u << plane)));
    std::uint8_t value = static_cast<std::uint8_t>(ScreenReadByte(80 * 3 + 2) & ~bit);
    if ((colour >> plane) & 1) value |= bit;
    ScreenWriteByte(80 * 3 + 2, value);
  }
  EXPECT_EQ(PagePixel(0, 19, 3), 5);
  for (int x = 16; x < 24; ++x) {
    if (x == 19) continue;
    int expected = 0;
    for (int plane = 0; plane < 4; ++plane) expected |= ((before[plane] >> (23 - x)) & 1) << plane;
    EXPECT_EQ(PagePixel(0, x, 3), expected) << x;
  }
}

TEST_F(PlaneTest, WordsAreLittleEndian) {
  ScreenSetPlaneRegister(0x08 | 0xC0);
  ScreenWriteWord(6400, 0x1234);
  EXPECT_EQ(PlaneByte(0, 3, 6400), 0x34);
  EXPECT_EQ(PlaneByte(0, 3, 6401), 0x12);
  EXPECT_EQ(ScreenReadWord(6400), 0x1234);
}

TEST_F(PlaneTest, OffsetsPastThePlaneReadZeroAndAreNotWritten) {
  ScreenSetPlaneRegister(0x0F);
  ScreenWriteByte(PlaneBytes - 1, 0xEE);
  ScreenWriteWord(PlaneBytes - 1, 0xABCD);  // low byte lands, high byte is past the end
  ScreenWriteByte(PlaneBytes, 0x77);
  ScreenWriteByte(0xFFFF, 0x77);
  EXPECT_EQ(ScreenReadByte(PlaneBytes - 1), 0xCD);
  EXPECT_EQ(ScreenReadByte(PlaneBytes), 0);
  EXPECT_EQ(ScreenReadWord(PlaneBytes - 1), 0x00CD);
  for (int plane = 0; plane < 4; ++plane)
    for (int offset = 0; offset < PlaneBytes - 1; ++offset) ASSERT_EQ(PlaneByte(0, plane, offset), 0);
}

TEST_F(PlaneTest, AccessFollowsTheDrawingPage) {
  ScreenSetPlaneRegister(0x0F);
  GraphicsSelectDrawPage(1);
  ScreenWriteByte(0, 0xFF);
  EXPECT_EQ(PagePixel(1, 0, 0), 15);
  EXPECT_EQ(PagePixel(0, 0, 0), 0);
  GraphicsSelectDrawPage(0);
  EXPECT_EQ(ScreenReadByte(0), 0);
}

// Pixel (0, 0) is bit 7 of byte 0; pixel (639, 399) is bit 0 of byte 31,999.
TEST_F(PlaneTest, PixelAddressing) {
  ScreenSetPlaneRegister(0x02);
  ScreenWriteByte(0, 0x80);
  ScreenWriteByte(PlaneBytes - 1, 0x01);
  EXPECT_EQ(PagePixel(0, 0, 0), 2);
  EXPECT_EQ(PagePixel(0, 1, 0), 0);
  EXPECT_EQ(PagePixel(0, 639, 399), 2);
  EXPECT_EQ(PagePixel(0, 638, 399), 0);
}

}  // namespace
