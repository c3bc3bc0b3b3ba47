/*
 * Builds the three constant look-up tables at start-up. The pair and copy tables come from trying
 * every possible bit pattern against the format's code lists through Look, and the move masks come
 * from shifts alone.
 */
#include "pi/pi_decoder_tables.h"

#include <cstddef>

#include "pi/pi_format.h"

namespace {

struct Decoded {
  std::uint8_t Value, Length;  // Length 0: no code begins with these bits
};

// Every code of the table by the first `peek` bits of the stream.
template <std::size_t N>
Decoded Look(const PiCode (&codes)[N], std::uint32_t bits, int peek) {
  for (std::size_t value = 0; value < N; ++value) {
    int count = codes[value].Count;
    // A value with Count 0 is skipped, as it could match without taking a bit. With peek 6 and a
    // 3-bit code, 101100 is shifted to 101 and compared.
    if (count != 0 && count <= peek && (bits >> (peek - count)) == codes[value].Bits)
      return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(count)};
  }
  return {0, 0};
}

std::array<PiPairCodes, (1 << PiPairPeek)> MakePairTable() {
  std::array<PiPairCodes, (1 << PiPairPeek)> table{};
  constexpr int Half = PiPairPeek / 2;  // the longest colour code
  for (std::uint32_t bits = 0; bits < table.size(); ++bits) {
    Decoded first = Look(PiColourCodes, bits >> Half, Half);
    // At most 6 of the 12 bits are dropped, so the 6 looked up next are all real stream bits.
    std::uint32_t rest = (bits << first.Length) & ((1u << PiPairPeek) - 1);
    Decoded second = Look(PiColourCodes, rest >> Half, Half);
    table[bits] = {first.Value, second.Value, static_cast<std::uint8_t>(first.Length + second.Length)};
  }
  return table;
}

std::array<PiMoveMask, 16> MakeMoveMasks() {
  std::array<PiMoveMask, 16> masks{};
  constexpr std::uint64_t All = ~std::uint64_t{0};
  for (unsigned j = 0; j < 16; ++j) {
    // Shifting by 64 is undefined, so those cases are set to 0 directly. For j = 9, KeepHigh is
    // All << 16, which keeps entries 10 to 15.
    masks[j].KeepLow = j < 7 ? All << (8 * (j + 1)) : 0;
    masks[j].KeepHigh = j < 7 ? All : j < 15 ? All << (8 * (j - 7)) : 0;
  }
  return masks;
}

std::array<PiCopyCodes, (1 << PiCopyPeek)> MakeCopyTable() {
  std::array<PiCopyCodes, (1 << PiCopyPeek)> table{};
  for (std::uint32_t bits = 0; bits < table.size(); ++bits) {
    Decoded position = Look(PiPositionCodes, bits, PiCopyPeek);
    int rest = PiCopyPeek - position.Length;
    Decoded length = Look(PiLengthCodes, bits & ((1u << rest) - 1), rest);
    // A length code that does not fit in the remaining bits is not found; both is then 0, but the
    // position fields still hold.
    std::uint8_t both = length.Length != 0 ? static_cast<std::uint8_t>(position.Length + length.Length) : 0;
    table[bits] = {position.Value, position.Length, both, length.Value};
  }
  return table;
}

}  // namespace

const std::array<PiPairCodes, (1 << PiPairPeek)> PiPairTable = MakePairTable();
const std::array<PiMoveMask, 16> PiMoveMasks = MakeMoveMasks();
const std::array<PiCopyCodes, (1 << PiCopyPeek)> PiCopyTable = MakeCopyTable();
