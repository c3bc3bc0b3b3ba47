// The pointer, the keyboard, system information and far addresses.
#include <gtest/gtest.h>

#include <vector>

#include "machine/machine.h"
#include "support/test_host.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { MachineReset(&host); }
  TestHost host{StillClock};
};

TEST_F(InputTest, PointerStaysOnTheScreenAndCountsTheMotionAskedFor) {
  struct Case {
    int X, Y;                // asked for, from (0, 0)
    int ShownX, ShownY;      // where the pointer is
  };
  const Case cases[] = {
      {100, 200, 100, 200}, {-5, 10, 0, 10}, {700, 450, 639, 399}, {639, -1, 639, 0},
  };
  for (const Case& c : cases) {
    // Each case needs the pointer back at (0, 0) and no motion left over from the case before.
    MachineReset(&host);
    MachineMovePointer(c.X, c.Y);
    std::uint8_t buttons;
    std::int16_t x, y, dx, dy;
    MouseRead(buttons, x, y);
    MouseMotion(dx, dy);
    EXPECT_EQ(x, c.ShownX);
    EXPECT_EQ(y, c.ShownY);
    // The motion is what was asked for, not what the pointer travelled: the move to (700, 450)
    // stops at (639, 399) but counts 700 and 450.
    EXPECT_EQ(dx, c.X);
    EXPECT_EQ(dy, c.Y);
  }
}

TEST_F(InputTest, MotionCountsGatherUntilRead) {
  std::int16_t dx, dy;
  MachineMovePointer(630, 10);
  MachineMovePointer(700, 5);    // +70 asked, the pointer stops at 639
  MachineAddMotion(-3, 4);       // counts only
  MouseMotion(dx, dy);
  EXPECT_EQ(dx, 630 + 70 - 3);
  EXPECT_EQ(dy, 10 - 5 + 4);
  EXPECT_EQ(Machine().PointerX, 639);
  // The read above emptied the counters, so a second read without a move in between gives zero.
  MouseMotion(dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  MachineMovePointer(600, 5);    // from 639, where the pointer really is
  MouseMotion(dx, dy);
  // 600 - 639 = -39; measured from the 700 last asked for, it would be -100.
  EXPECT_EQ(dx, -39);
}

TEST_F(InputTest, SettingThePositionClampsAndCountsNoMotion) {
  MouseSetPosition(-40, 1000);
  std::uint8_t buttons;
  std::int16_t x, y, dx, dy;
  MouseRead(buttons, x, y);
  MouseMotion(dx, dy);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 399);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST_F(InputTest, ReadsPollTheHostWhichDeliversInput) {
  // The callback runs inside each of the two reads below, so the input it sets must already show
  // in the result of the same call. Setting the same state twice changes nothing.
  host.OnPoll = [] {
    MachineSetButtons(3);
    MachineSetKey(0x4D, true);
  };
  std::uint8_t buttons = 0, matrix[16] = {};
  std::int16_t x, y;
  MouseRead(buttons, x, y);
  EXPECT_EQ(buttons, 3);
  KeyboardReadMatrix(matrix);
  EXPECT_EQ(matrix[9], 1 << 5);  // key 4Dh: bit 5 of byte 9
  EXPECT_EQ(host.InputPolls, 2);
  EXPECT_EQ(host.PortPolls, 0);
}

TEST_F(InputTest, KeyMatrixHoldsOneBitPerKey) {
  std::uint8_t matrix[16];
  MachineSetKey(0, true);
  MachineSetKey(127, true);
  // Pressed and released again, so bit 5 of byte 3 (1Dh = 3 * 8 + 5) must end up clear.
  MachineSetKey(0x1D, true);
  MachineSetKey(0x1D, false);
  // Key 128 would be bit 0 of a byte 16, just past the matrix. It and -1 must leave all 16 bytes
  // as they were; 127, the last key, is bit 7 of byte 15.
  MachineSetKey(128, true);  // no such key
  MachineSetKey(-1, true);
  KeyboardReadMatrix(matrix);
  const std::uint8_t expected[16] = {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix[i], expected[i]) << i;
}

TEST_F(InputTest, KeyBufferGivesCodesInOrderWithoutWaiting) {
  std::uint8_t code = 0xEE;
  EXPECT_FALSE(KeyboardTakeKey(code));
  for (std::uint8_t c : {0x5D, 0x01, 0x70}) MachinePushKeyCode(c);
  std::vector<std::uint8_t> taken;
  while (KeyboardTakeKey(code)) taken.push_back(code);
  EXPECT_EQ(taken, (std::vector<std::uint8_t>{0x5D, 0x01, 0x70}));

  // A full buffer keeps the first codes and drops the rest; the ring wraps.
  for (int i = 0; i < 70; ++i) MachinePushKeyCode(static_cast<std::uint8_t>(i));
  int count = 0;
  while (KeyboardTakeKey(code)) EXPECT_EQ(code, count++);
  // Equality with the array's size means that every slot holds a code, with none kept free to tell
  // a full ring from an empty one. The three codes taken earlier have moved the ring on, so this
  // filling passes the array's end.
  EXPECT_EQ(count, static_cast<int>(sizeof(MachineState::KeyBuffer)));
}

TEST_F(InputTest, SystemInformationCarriesTheResetByte) {
  std::uint8_t block[SystemInfoBlockSize];
  MachineReset(&host, SoftScrollSystemByte);
  SystemInformation(block);
  EXPECT_EQ(block[0], SoftScrollSystemByte);
  EXPECT_EQ(block[3], 1);
  // A reset without a system byte brings back the default and does not keep the byte of the reset
  // before.
  MachineReset(&host);
  SystemInformation(block);
  EXPECT_EQ(block[0], DefaultSystemByte);
}

// An address is segment * 16 + offset, and the region covers 1000h..10FFh. 00FFh:0010h is 1000h,
// its first byte, though the segment lies below the mapped one. 0100h:00F1h with 16 bytes would
// end one byte past the region and is refused whole, not shortened.
TEST(FarPointerTest, ResolvesOnlyInsideTheMappedRegion) {
  static std::uint8_t memory[0x100];
  MapMemory(0x0100, memory, sizeof memory);
  struct Case {
    std::uint16_t Segment, Offset;
    std::uint32_t Length;
    std::ptrdiff_t At;  // -1: refused
  };
  const Case cases[] = {
      {0x0100, 0x0000, 0x100, 0},      {0x0101, 0x0000, 16, 16},   {0x0100, 0x0020, 16, 32},
      {0x00FF, 0x0010, 1, 0},          {0x0100, 0x00F0, 16, 0xF0}, {0x0100, 0x00F1, 16, -1},
      {0x00FF, 0x000F, 1, -1},         {0x0100, 0x0000, 0x101, -1},
      {0x1000, 0x0000, 1, -1},
  };
  for (const Case& c : cases) {
    std::uint8_t* pointer = FarPointer(c.Segment, c.Offset, c.Length);
    if (c.At < 0)
      EXPECT_EQ(pointer, nullptr) << c.Segment << ":" << c.Offset;
    else
      EXPECT_EQ(pointer, memory + c.At) << c.Segment << ":" << c.Offset;
  }
  // Takes the local array out of the mapping, so that a later test does not resolve addresses into
  // it.
  MapMemory(0, nullptr, 0);
}

}  // namespace
