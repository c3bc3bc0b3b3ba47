// Colour runs: pairs spelt out as colour codes where no position matches.
// Most of a busy picture is coded here, so the pairs of a run are spelt in
// one loop that keeps the bit writer in registers, puts the codes of a pair
// (with the bit 1 or the position code before it) as one code, and tests
// each next pair for a first match before it asks the full search.
#include "pi/pi_encoder_area.h"
#include "pi/pi_encoder_lists.h"

namespace {

std::uint16_t PairAt(const std::uint8_t* pixels) {
  std::uint16_t pair;
  std::memcpy(&pair, pixels, 2);
  return pair;
}

// True when any of the five positions matches the pair at `at` (in a colour
// run every position may be tried, position 0 too).
bool AnyFirstMatch(const EncoderRun& run, std::uint32_t at) {
  const std::uint8_t* here = run.Window + at;
  std::uint16_t pair = PairAt(here);
  std::uint32_t back0 = here[-2] == here[-1] ? 2 : 4;
  // All five compared, without a branch between them.
  int matches = (pair == PairAt(here - back0)) + (pair == PairAt(here - run.Distance[1])) +
                (pair == PairAt(here - run.Distance[2])) + (pair == PairAt(here - run.Distance[3])) +
                (pair == PairAt(here - run.Distance[4]));
  return matches != 0;
}

// The colour code of colour after previous; the list is updated.
[[gnu::always_inline]] inline PiCode SpellColour(std::uint8_t* lists, std::uint8_t previous,
                                                 std::uint8_t colour) {
  std::uint8_t* list = lists + previous * 16;
  int entry = FindEntry(list, colour);
  MoveToFront(list, entry, colour);
  return PiColourCodes[entry];
}

// Spells the current pair (after the code `lead`) and every next one that no
// position matches, with a bit 1 before each further pair; stops at the
// area's end or before a pair that some position matches.
void SpellPairs(EncoderRun& run, PiCode lead) {
  // A local copy the compiler can keep in registers, taken and given back
  // field by field (a copy of the whole record would wait on the stores just
  // made to its fields).
  const BitWriter& out = run.Bits;
  BitWriter bits{out.Start, out.Next, out.End, out.Handle, out.Pending, out.Count};
  std::uint8_t* lists = run.Area->ColourLists;
  const std::uint8_t* window = run.Window;
  std::uint32_t at = run.Current;
  for (;;) {
    PiCode first = SpellColour(lists, window[at - 1], window[at]);
    PiCode second = SpellColour(lists, window[at], window[at + 1]);
    PutCode(bits,
            (static_cast<std::uint32_t>(lead.Bits) << first.Count | first.Bits) << second.Count | second.Bits,
            lead.Count + first.Count + second.Count);
    at += 2;
    if (at == run.Filled || AnyFirstMatch(run, at)) break;
    lead = PiCode{1, 1};
  }
  run.Current = at;
  run.Bits.Next = bits.Next;
  run.Bits.Pending = bits.Pending;
  run.Bits.Count = bits.Count;
}

}  // namespace

// Writes the repeated position, then pairs until a run is found (then written
// after a bit 0) or the picture ends. PreviousPosition is never -1 here: the
// first pair always has a match.
void ColourRun(EncoderRun& run) {
  SaveWorkArea& area = *run.Area;
  PiCode lead = PiPositionCodes[area.PreviousPosition];
  area.PreviousPosition = -1;
  for (;;) {
    SpellPairs(run, lead);
    if (!NextPair(run)) return;
    int position = SearchRun(run);
    if (position >= 0) {
      WriteRun(run, position, 1);
      return;
    }
    lead = PiCode{1, 1};
  }
}
