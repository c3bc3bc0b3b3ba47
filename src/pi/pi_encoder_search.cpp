// The search: at each pair the longest copy any of the five positions
// offers, carried on area after area while it reaches an area's end.
#include <bit>
#include <cstring>

#include "pi/pi_encoder_area.h"

namespace {

constexpr int PositionCount = 5;

// The number of equal bytes before the first that differs, from the XOR of
// eight bytes (8 when all are equal).
unsigned FirstDifferentByte(std::uint64_t difference) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<unsigned>(std::countr_zero(difference)) / 8;
  } else {
    return static_cast<unsigned>(std::countl_zero(difference)) / 8;
  }
}

// The lowest position among the bits of mask.
int LowestPosition(unsigned mask) { return std::countr_zero(mask); }

// The pairs from `from` on that equal the pair `distance` pixels back, up to
// the first that differs or `end`. Eight pixels are compared at a time, also
// past `end` (PixelWindow is followed by OutputBuffer), and the count is cut
// there; a short match, the common case, takes a single pass.
[[gnu::always_inline]] inline std::uint32_t MatchPairs(const std::uint8_t* window, std::uint32_t from,
                                                       std::uint32_t end, std::uint32_t distance) {
  const std::uint8_t* here = window + from;
  const std::uint8_t* there = here - distance;
  std::uint32_t bytes = end - from, done = 0;
  for (;;) {
    std::uint64_t a, b;
    std::memcpy(&a, here + done, 8);
    std::memcpy(&b, there + done, 8);
    unsigned same = FirstDifferentByte(a ^ b);
    done += same & ~1u;  // whole pairs only
    if (same < 8 || done >= bytes) break;
  }
  return (done < bytes ? done : bytes) / 2;
}

// Measures the candidates of mask from the start of a fresh area; returns the
// longest (lowest position on ties) or -1 when none matched a pair.
int LongestInArea(EncoderRun& run, unsigned mask, std::uint32_t& length) {
  SaveWorkArea& area = *run.Area;
  int best = -1;
  length = 0;
  for (int p = 0; p < PositionCount; ++p) {
    if (!(mask & (1u << p))) continue;
    std::uint32_t match = MatchPairs(run.Window, area.AreaStart, run.Filled, run.Distance[p]);
    area.CandidateRun[p] = static_cast<std::uint16_t>(match);
    if (match > length) {
      best = p;
      length = match;
    }
  }
  return best;
}

// The candidates of mask whose match is exactly `pairs` long.
unsigned ReachedEnd(const SaveWorkArea& area, unsigned mask, std::uint32_t pairs) {
  unsigned reached = 0;
  for (int p = 0; p < PositionCount; ++p) {
    if ((mask & (1u << p)) && area.CandidateRun[p] == pairs) reached |= 1u << p;
  }
  return reached;
}

// Follows a run that reached the end of its area into the next areas, with
// the positions that reached it as candidates. Returns the run's position.
int CarryRun(EncoderRun& run, unsigned candidates) {
  SaveWorkArea& area = *run.Area;
  for (;;) {
    ReadArea(run);
    std::uint32_t areaPairs = (run.Filled - area.AreaStart) / 2;
    std::uint32_t length = 0;
    int best = LongestInArea(run, candidates, length);
    if (best < 0) return LowestPosition(candidates);  // ends at the new area's start
    area.RunLength += length;
    run.Current = area.AreaStart + 2 * length;
    if (length < areaPairs || (area.SaveState & SaveLastLineRead)) return best;
    candidates = ReachedEnd(area, candidates, areaPairs);
  }
}

}  // namespace

int SearchRun(EncoderRun& run) {
  SaveWorkArea& area = *run.Area;
  const std::uint8_t* window = run.Window;
  std::uint32_t at = run.Current;
  area.Position0Source = window[at - 2] == window[at - 1] ? 2 : 4;
  run.Distance[0] = static_cast<std::uint32_t>(area.Position0Source);
  unsigned tried = area.PreviousPosition == 0 ? 0x1Eu : 0x1Fu;  // no second position 0 in a row
  int best = -1;
  std::uint32_t length = 0;
  for (int p = 0; p < PositionCount; ++p) {
    std::uint32_t match = (tried & (1u << p)) ? MatchPairs(window, at, run.Filled, run.Distance[p]) : 0;
    area.CandidateRun[p] = static_cast<std::uint16_t>(match);
    if (match > length) {
      best = p;
      length = match;
    }
  }
  if (best < 0) return -1;
  area.RunLength = length;
  run.Current = at + 2 * length;
  std::uint32_t areaLeft = (run.Filled - at) / 2;
  if (length == areaLeft && !(area.SaveState & SaveLastLineRead)) {
    best = CarryRun(run, ReachedEnd(area, tried, areaLeft));
  }
  return best;
}
