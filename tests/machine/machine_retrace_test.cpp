// The retrace status bit and the frames reported to the host.
#include <gtest/gtest.h>

#include <vector>

#include "machine/machine.h"
#include "support/test_host.h"

namespace {

TEST(RetraceTest, BitIsSetDuringTheLastTicksOfEachFrame) {
  TestHost host{StillClock};
  MachineReset(&host);
  struct Case {
    std::uint64_t Now;
    int Bit;
  };
  const Case cases[] = {
      {0, 0},
      {TicksPerFrame - RetraceTicks - 1, 0},
      {TicksPerFrame - RetraceTicks, 1},
      {TicksPerFrame - 1, 1},
      {TicksPerFrame, 0},
      {5 * TicksPerFrame - 1, 1},
  };
  for (const Case& c : cases) {
    host.Clock = c.Now;
    EXPECT_EQ(ReadRetraceStatus(), c.Bit) << c.Now;
  }
  EXPECT_EQ(host.PortPolls, 6);
}

TEST(RetraceTest, EachNewRetraceReportsItsFrameNumberOnce) {
  TestHost host{StillClock};
  MachineReset(&host);
  const std::uint64_t start = TicksPerFrame - RetraceTicks;  // frame 1's retrace begins
  host.Clock = start - 1;
  ReadRetraceStatus();
  host.Clock = start;
  ReadRetraceStatus();
  ReadRetraceStatus();
  host.Clock = start + TicksPerFrame;
  std::uint8_t matrix[16];
  KeyboardReadMatrix(matrix);  // input reads count frames too
  host.Clock = start + 6 * TicksPerFrame;
  ReadRetraceStatus();         // several retraces passed unseen: one report
  EXPECT_EQ(host.Frames, (std::vector<std::uint64_t>{1, 2, 7}));
}

TEST(RetraceTest, TimeMovedOnByTheHostsPollCounts) {
  TestHost host{StillClock};
  host.Clock = 3 * TicksPerFrame;  // a reset counts only retraces yet to come
  MachineReset(&host);
  host.TicksPerPoll = RetraceTicks;
  int reads = 0;
  while (ReadRetraceStatus() == 0) ++reads;
  EXPECT_EQ(reads, 14);  // 15 polls of 4096 ticks reach the retrace
  EXPECT_EQ(host.Frames, (std::vector<std::uint64_t>{4}));
}

}  // namespace
