// Colour codes through the move-to-front lists, and length codes.
#include <cstring>

#include "pi/pi_encoder_area.h"

void ResetColourLists(SaveWorkArea& area) {
  for (int p = 0; p < 16; ++p) {
    for (int j = 0; j < 16; ++j) area.ColourLists[p * 16 + j] = static_cast<std::uint8_t>((p - j) & 15);
  }
}

// Spells colour through the list of the previous colour and moves it to the
// front of that list.
void WriteColour(EncoderRun& run, std::uint8_t previous, std::uint8_t colour) {
  std::uint8_t* list = run.Area->ColourLists + previous * 16;
  int entry = 0;
  while (list[entry] != colour) ++entry;
  PutCode(run.Bits, PiColourCodes[entry]);
  std::memmove(list + 1, list, static_cast<std::size_t>(entry));
  list[0] = colour;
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
