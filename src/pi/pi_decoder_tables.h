// The decoder's look-up tables, built once from the format's code tables:
// the stream is read by peeking at its next bits and looking them up.
#pragma once

#include <array>
#include <cstdint>

// Two colour codes (a pair of a colour run) by the stream's next 12 bits:
// the list entries they select and the bits they take together.
struct PiPairCodes {
  std::uint8_t First, Second, Length;
};
inline constexpr int PiPairPeek = 12;
extern const std::array<PiPairCodes, (1 << PiPairPeek)> PiPairTable;

// Moving list entry j to the front, with the list as two 64-bit halves
// (entry 0 in the lowest byte): the bytes of each half that stay put.
struct PiMoveMask {
  std::uint64_t KeepLow, KeepHigh;
};
extern const std::array<PiMoveMask, 16> PiMoveMasks;

// A position code and, for the usual short copies, the length code after
// it, by the stream's next 10 bits. Length is both codes' bits, or 0 when
// the length code is longer.
struct PiCopyCodes {
  std::uint8_t Position, PositionLength, Length, Pairs;
};
inline constexpr int PiCopyPeek = 10;
extern const std::array<PiCopyCodes, (1 << PiCopyPeek)> PiCopyTable;
