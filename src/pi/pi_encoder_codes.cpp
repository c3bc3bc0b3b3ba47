// Colour codes through the move-to-front lists, and length codes.
#include <bit>
#include <cstring>

#include "pi/pi_encoder_area.h"

void ResetColourLists(SaveWorkArea& area) {
  for (int p = 0; p < 16; ++p) {
    for (int j = 0; j < 16; ++j) area.ColourLists[p * 16 + j] = static_cast<std::uint8_t>((p - j) & 15);
  }
}

namespace {

constexpr std::uint64_t EveryByte = 0x0101010101010101;
constexpr std::uint64_t TopBits = EveryByte << 7;

// The bytes of eight that are zero, flagged in their top bits; the lowest
// flag is exact (flags above a zero byte may be spurious).
std::uint64_t ZeroBytes(std::uint64_t x) { return (x - EveryByte) & ~x & TopBits; }

// The entry of a list (sixteen distinct colours) that holds colour. Branch-
// free: the entry of a colour in a busy picture is as good as random.
int FindEntry(const std::uint8_t* list, std::uint8_t colour) {
  std::uint64_t front, back;
  std::memcpy(&front, list, 8);
  std::memcpy(&back, list + 8, 8);
  std::uint64_t pattern = colour * EveryByte;
  int inFront = std::countr_zero(ZeroBytes(front ^ pattern));  // 64 when not in the front half
  int inBack = std::countr_zero(ZeroBytes(back ^ pattern));
  return (inFront < 64 ? inFront : 64 + inBack) / 8;
}

// Entries 0 to entry - 1 move one place back and colour becomes entry 0.
void MoveToFront(std::uint8_t* list, int entry, std::uint8_t colour) {
  if constexpr (std::endian::native == std::endian::little) {
    using ListBits = unsigned __int128;  // entry k in byte k
    ListBits bits;
    std::memcpy(&bits, list, 16);
    ListBits before = (ListBits{1} << (8 * entry)) - 1;
    ListBits after = ~(before << 8 | 0xFF);
    bits = (bits & after) | (bits & before) << 8 | colour;
    std::memcpy(list, &bits, 16);
  } else {
    std::memmove(list + 1, list, static_cast<std::size_t>(entry));
    list[0] = colour;
  }
}

}  // namespace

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
