/*
 * Converts between counter units and machine ticks and works out retrace phases from a tick alone.
 * The functions keep no state, so a caller that takes the result of ObservableTick must itself add
 * the time held back to LagTicks.
 */
#include "host/shared/real_clock.h"

// Whole seconds and the remainder are converted apart, which keeps the intermediate product small
// even for a large count. The frequency must not be zero.
std::uint64_t TicksFromCounts(std::uint64_t counts, std::uint64_t frequency) {
  return counts / frequency * TicksPerSecond + counts % frequency * TicksPerSecond / frequency;
}

std::uint64_t CountsFromTicks(std::uint64_t ticks, std::uint64_t frequency) {
  // Rounded up, so that the counter reached has at least that many ticks.
  std::uint64_t whole = ticks / TicksPerSecond * frequency;
  return whole + (ticks % TicksPerSecond * frequency + TicksPerSecond - 1) / TicksPerSecond;
}

std::uint64_t ClockTicks(const RealClock& clock, std::uint64_t counter) {
  std::uint64_t elapsed = counter > clock.Start ? counter - clock.Start : 0;
  std::uint64_t ticks = TicksFromCounts(elapsed, clock.Frequency);
  return ticks > clock.LagTicks ? ticks - clock.LagTicks : 0;
}

std::uint64_t ClockCounter(const RealClock& clock, std::uint64_t tick) {
  return clock.Start + CountsFromTicks(tick + clock.LagTicks, clock.Frequency);
}

// Adding RetraceTicks shifts the end of a frame to phase 0, so one comparison finds the retrace.
bool InRetrace(std::uint64_t tick) { return (tick + RetraceTicks) % TicksPerFrame < RetraceTicks; }

std::uint64_t NextRetraceChange(std::uint64_t tick) {
  std::uint64_t phase = (tick + RetraceTicks) % TicksPerFrame;
  return phase < RetraceTicks ? tick + (RetraceTicks - phase) : tick + (TicksPerFrame - phase);
}

std::uint64_t ObservableTick(std::uint64_t last, std::uint64_t now) {
  std::uint64_t first = NextRetraceChange(last);
  return now >= NextRetraceChange(first) ? first + WakeMarginTicks : now;
}
