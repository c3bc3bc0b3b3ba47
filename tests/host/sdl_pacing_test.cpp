// Real time as machine ticks, and the changes of the retrace bit.
#include <gtest/gtest.h>

#include "host/sdl_pacing.h"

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

// A host that meant to wake just after a retrace began but woke after it
// ended sets its clock back, so the program still sees that retrace.
TEST(WindowPacing, OversleptRetraceIsCaughtAndTimeGoesOnFromThere) {
  const std::uint64_t target = 3 * TicksPerFrame - RetraceTicks + WakeMarginTicks;
  const struct {
    std::uint64_t WokeAt;  // ticks
    bool SetBack;
  } cases[] = {
      {target, false},
      {target + 1000, false},                  // still inside the retrace
      {3 * TicksPerFrame + 2000, true},        // after the retrace ended
      {3 * TicksPerFrame - 100, true},         // too close to its end to be seen
      {7 * TicksPerFrame, true},               // frames late
  };
  for (const auto& c : cases) {
    RealClock clock{Nanoseconds, 0, 0};
    std::uint64_t counter = ClockCounter(clock, c.WokeAt);
    CatchRetrace(clock, target, counter);
    std::uint64_t now = ClockTicks(clock, counter);
    if (c.SetBack) {
      EXPECT_EQ(now, target) << c.WokeAt;
      EXPECT_TRUE(InRetrace(now));
    } else {
      EXPECT_EQ(now, ClockTicks(RealClock{Nanoseconds, 0, 0}, counter)) << c.WokeAt;
    }
    EXPECT_GT(ClockTicks(clock, counter + 1'000'000), now);  // time moves on
  }
}

TEST(WindowPacing, WakeOutsideARetraceNeverSetsTheClockBack) {
  RealClock clock{Nanoseconds, 0, 0};
  std::uint64_t target = TicksPerFrame + WakeMarginTicks;  // just after a retrace ended
  std::uint64_t counter = ClockCounter(clock, target + TicksPerFrame / 2);
  CatchRetrace(clock, target, counter);
  EXPECT_EQ(clock.LagTicks, 0u);
}

}  // namespace
