// Real time as machine ticks: TicksPerFrame ticks per 1/60 s of the host's
// performance counter, and the moments at which the retrace bit changes, so
// that a host that sleeps can wake right after each change.
#pragma once

#include <cstdint>

#include "machine/host.h"

inline constexpr std::uint64_t TicksPerSecond = TicksPerFrame * 60;
// How long after a change of the retrace bit a sleeping host aims to wake.
inline constexpr std::uint64_t WakeMarginTicks = 512;

struct RealClock {
  std::uint64_t Frequency = 1;  // counter units per second
  std::uint64_t Start = 0;      // counter value at tick 0
  std::uint64_t LagTicks = 0;   // ticks taken out so that no retrace went unseen
};

// Conversions between a span of counter units and ticks, without overflow.
std::uint64_t TicksFromCounts(std::uint64_t counts, std::uint64_t frequency);
std::uint64_t CountsFromTicks(std::uint64_t ticks, std::uint64_t frequency);

// The machine time at a counter value, and the counter value at which the
// machine time reaches tick.
std::uint64_t ClockTicks(const RealClock& clock, std::uint64_t counter);
std::uint64_t ClockCounter(const RealClock& clock, std::uint64_t tick);

// True while the retrace bit is 1: the last RetraceTicks of every frame.
bool InRetrace(std::uint64_t tick);
// The first tick after tick at which the retrace bit changes.
std::uint64_t NextRetraceChange(std::uint64_t tick);
// The machine time the program sees next, having last seen `last`, when the
// clock reads now: when the retrace bit changed more than once in between
// (the host woke late, or drawing a frame took long), time is held just after
// the first change, so that a program polling the bit sees every retrace.
std::uint64_t ObservableTick(std::uint64_t last, std::uint64_t now);
