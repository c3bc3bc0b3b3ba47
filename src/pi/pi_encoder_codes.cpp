// Colour codes through the move-to-front lists, runs as position and length
// codes.
#include "pi/pi_encoder_area.h"
#include "pi/pi_encoder_lists.h"

void ResetColourLists(SaveWorkArea& area) {
  for (int p = 0; p < 16; ++p) {
    for (int j = 0; j < 16; ++j) area.ColourLists[p * 16 + j] = static_cast<std::uint8_t>((p - j) & 15);
  }
}

// Spells colour through the list of the previous colour and moves it to the
// front of that list.
void WriteColour(EncoderRun& run, std::uint8_t previous, std::uint8_t colour) {
  std::uint8_t* list = run.Area->ColourLists + previous * 16;
  int entry = FindEntry(list, colour);
  PutCode(run.Bits, PiColourCodes[entry]);
  MoveToFront(list, entry, colour);
}

// Lengths up to 15 from the table; longer ones in the general form (up to
// 63 bits), put in pieces of at most 24 bits.
void WriteLength(BitWriter& bits, std::uint32_t pairs) {
  if (pairs < 16) {
    PutCode(bits, PiLengthCodes[pairs]);
    return;
  }
  PiLongCode code = PiLengthCode(pairs);
  for (int left = code.Count; left > 0; left -= 24) {
    int piece = left < 24 ? left : 24;
    PutCode(bits, static_cast<std::uint32_t>(code.Bits >> (left - piece)) & ((1u << piece) - 1), piece);
  }
}
