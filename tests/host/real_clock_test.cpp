// Real time as machine ticks, and the changes of the retrace bit.
#include <gtest/gtest.h>

#include "host/shared/real_clock.h"

namespace {

constexpr std::uint64_t Nanoseconds = 1'000'000'000;
constexpr std::uint64_t Microseconds = 1'000'000;

TEST(WindowPacing, CounterSpansBecomeTicks) {
  const struct {
    std::uint64_t Counts, Frequency, Ticks;
  } cases[] = {
      {0, Nanoseconds, 0},
      {Nanoseconds, Nanoseconds, TicksPerSecond},        // one second: 60 frames
      {Nanoseconds / 60, Nanoseconds, TicksPerFrame - 1},  // 1/60 s cut to whole nanoseconds
      {Microseconds / 60 + 1, Microseconds, TicksPerFrame + 1},  // 16,667 us
      {3600 * 24 * Nanoseconds, Nanoseconds, 3600 * 24 * TicksPerSecond},  // a day, no overflow
      {1, Nanoseconds, 0},                                // under one tick
      {254, Nanoseconds, 0},
      {255, Nanoseconds, 1},                              // a tick is 254.3 ns
      {1'000, Nanoseconds, 3},                            // one microsecond is 3.9 ticks
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TicksFromCounts(c.Counts, c.Frequency), c.Ticks) << c.Counts << " at " << c.Frequency;
  }
}

TEST(WindowPacing, CounterForATickIsTheFirstToReachIt) {
  for (std::uint64_t frequency : {Nanoseconds, Microseconds, std::uint64_t{3'579'545}}) {
    for (std::uint64_t tick : {std::uint64_t{0}, std::uint64_t{1}, TicksPerFrame - RetraceTicks,
                               TicksPerFrame * 12345 + 17, TicksPerSecond * 86400}) {
      std::uint64_t counts = CountsFromTicks(tick, frequency);
      EXPECT_GE(TicksFromCounts(counts, frequency), tick) << tick << " at " << frequency;
      if (counts > 0) {
        EXPECT_LT(TicksFromCounts(counts - 1, frequency), tick) << tick;
      }
    }
  }
}

TEST(WindowPacing, RetraceIsTheLastPartOfEachFrame) {
  const std::uint64_t start = TicksPerFrame - RetraceTicks;  // the first retrace begins here
  const struct {
    std::uint64_t Tick;
    bool Retrace;
    std::uint64_t NextChange;
  } cases[] = {
      {0, false, start},
      {start - 1, false, start},
      {start, true, TicksPerFrame},
      {TicksPerFrame - 1, true, TicksPerFrame},
      {TicksPerFrame, false, TicksPerFrame + start},
      {5 * TicksPerFrame + start + 100, true, 6 * TicksPerFrame},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InRetrace(c.Tick), c.Retrace) << c.Tick;
    EXPECT_EQ(NextRetraceChange(c.Tick), c.NextChange) << c.Tick;
  }
}

TEST(WindowPacing, ClockStartsAtZeroAndFollowsTheCounter) {
  RealClock clock{Nanoseconds, 5'000'000, 0};
  EXPECT_EQ(ClockTicks(clock, 4'000'000), 0u);  // before the start
  EXPECT_EQ(ClockTicks(clock, 5'000'000), 0u);
  EXPECT_EQ(ClockTicks(clock, 5'000'000 + Nanoseconds), TicksPerSecond);
  std::uint64_t counter = ClockCounter(clock, 10 * TicksPerFrame);
  EXPECT_EQ(ClockTicks(clock, counter), 10 * TicksPerFrame);
}

// However late the program's next look at the clock comes, it sees the next
// change of the retrace bit: first the retrace, then its end.
TEST(WindowPacing, NoChangeOfTheRetraceBitGoesUnseen) {
  const std::uint64_t start = TicksPerFrame - RetraceTicks;  // the first retrace begins here
  const struct {
    std::uint64_t Last, Now, Seen;
  } cases[] = {
      {0, 100, 100},                                         // no change in between
      {0, start + 10, start + 10},                           // one change: time as it is
      {0, TicksPerFrame - 1, TicksPerFrame - 1},
      {0, TicksPerFrame, start + WakeMarginTicks},           // retrace begun and ended: held in it
      {0, 9 * TicksPerFrame, start + WakeMarginTicks},       // frames late
      {start + 5, TicksPerFrame + 10, TicksPerFrame + 10},   // seen in the retrace, now after it
      {start + 5, 2 * TicksPerFrame - 1, TicksPerFrame + WakeMarginTicks},  // into the next one
      {TicksPerFrame - 1, 2 * TicksPerFrame + 1, TicksPerFrame + WakeMarginTicks},
  };
  for (const auto& c : cases) {
    std::uint64_t seen = ObservableTick(c.Last, c.Now);
    EXPECT_EQ(seen, c.Seen) << c.Last << " then " << c.Now;
    EXPECT_GT(seen, c.Last);
    if (c.Now >= NextRetraceChange(c.Last)) {
      EXPECT_NE(InRetrace(seen), InRetrace(c.Last)) << "the first change is seen: " << c.Last;
    }
  }
}

}  // namespace
