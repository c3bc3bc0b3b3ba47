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
