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

// Lengths up to 15 from the table; longer ones in the general form, whose
// codes of more than 8 bits go in one bit at a time.
void WriteLength(BitWriter& bits, std::uint32_t pairs) {
  if (pairs < 16) {
    PutCode(bits, PiLengthCodes[pairs]);
    return;
  }
  PiLongCode code = PiLengthCode(pairs);
  for (int bit = code.Count - 1; bit >= 0; --bit) PutCode(bits, (code.Bits >> bit) & 1, 1);
}

void WriteRun(EncoderRun& run, int position) {
  PutCode(run.Bits, PiPositionCodes[position]);
  WriteLength(run.Bits, run.Area->RunLength);
  run.Area->PreviousPosition = static_cast<std::int16_t>(position);
}
