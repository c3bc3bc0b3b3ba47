// The Pi picture format: result codes, the default palette, the header, and
// the code tables of the code stream.
#pragma once

#include <cstddef>
#include <cstdint>

// Result codes of the codec: 0 success, 1..255 a DOS error code, negative
// values its own refusals.
enum PiResult : std::int16_t {
  PiOk = 0,
  PiNotPi = -31,         // the file does not begin with "Pi"
  PiNotSixteenColour = -32,  // Planes is not 4
  PiBadSize = -33,       // width below 8 or above 1280, height 0 (encoder: also odd width, off-screen area)
  PiHeaderTooLong = -34, // the header does not fit in the first read
};

inline constexpr int PiMinWidth = 8;
inline constexpr int PiMaxWidth = 1280;

extern const std::uint8_t DefaultPalette[48];

// The most bytes the code stream of a width x height picture can take, so
// that bytes after them never change the picture. The decoder fills whole
// four-line areas; every code gives at least one pair, and no pair costs more
// than the 13 bits of a colour-run pair (two six-bit colour codes and the bit
// that continues the run; a run's own position code is outweighed by the copy
// that always comes before it). On top: the 12 bits of the opening pair and
// the 35 of a last copy whose length code runs to the picture's end.
constexpr std::uint64_t PiLongestStream(std::uint16_t width, std::uint16_t height) {
  std::uint64_t pairs = 2 * std::uint64_t{width} * ((height + 3u) / 4);
  return (13 * pairs + 12 + 35 + 7) / 8;
}

struct PiHeader {
  std::size_t CommentStart = 0, CommentLength = 0;  // the Comment up to its 1Ah, within the bytes
  std::uint8_t Mode = 0;
  std::uint8_t Aspect[2] = {};
  std::uint8_t Planes = 0;
  std::uint8_t Machine[4] = {};
  std::uint16_t ExtensionLength = 0;
  bool HasPosition = false;
  std::int16_t PositionX = 0, PositionY = 0;
  std::uint16_t Width = 0, Height = 0;
  std::uint8_t Palette[48] = {};  // the file's, or DefaultPalette when Mode bit 7 is set
  std::size_t StreamStart = 0;    // offset of the code stream
};

// Reads the header from the first `size` bytes of a file, scanning for the
// Filler's 00h from right after the signature. Returns PiOk, PiNotPi,
// PiNotSixteenColour, PiBadSize or PiHeaderTooLong.
std::int16_t PiReadHeader(const std::uint8_t* bytes, std::size_t size, PiHeader& header);
// The same, but the scan for the Filler's 00h starts after the Comment's
// 1Ah (as when the comment is printed); no 1Ah within the bytes is
// PiHeaderTooLong.
std::int16_t PiReadHeaderAfterComment(const std::uint8_t* bytes, std::size_t size, PiHeader& header);

// The code stream's codes as data. A code is its Count bits, most
// significant first, held in the low bits of Bits.
struct PiCode {
  std::uint8_t Bits;
  std::uint8_t Count;
};
// Colour code of list entry j (0-15).
extern const PiCode PiColourCodes[16];
// Position code of position 0-4.
extern const PiCode PiPositionCodes[5];
// Length code of 1-15 pairs (entry 0 unused). Longer lengths follow the
// general form: k one-bits, a zero-bit, then the k low bits of the length,
// where 2^k <= length < 2^(k+1); see PiLengthCode.
extern const PiCode PiLengthCodes[16];
inline constexpr int PiMaxLengthOnes = 31;  // longest length code the decoder reads

// The general length code of length pairs (1 .. 2^32 - 1): k one-bits and a
// zero-bit as the prefix (Count 2k + 1 bits in all, up to 63), value the
// whole code in the low bits.
struct PiLongCode {
  std::uint64_t Bits;
  std::uint8_t Count;
};
constexpr PiLongCode PiLengthCode(std::uint32_t length) {
  int k = 0;
  while (k < 31 && (length >> (k + 1)) != 0) ++k;
  std::uint64_t ones = ((std::uint64_t{1} << k) - 1) << 1;  // k ones, then the zero-bit
  std::uint64_t rest = length - (std::uint64_t{1} << k);
  return PiLongCode{(ones << k) | rest, static_cast<std::uint8_t>(2 * k + 1)};
}

// The positions a copy reads from.
enum PiPosition : std::uint8_t {
  PiBack2Or4 = 0,  // 2 back after two equal pixels, otherwise 4 back
  PiLineUp = 1,
  PiTwoLinesUp = 2,
  PiLineUpRight = 3,  // Width - 1 back
  PiLineUpLeft = 4,   // Width + 1 back
};
