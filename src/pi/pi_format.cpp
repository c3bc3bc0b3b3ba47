// The Pi header and the code tables of the code stream.
#include "pi/pi_format.h"

#include <cstring>

// Parses a picture's header from a byte buffer into a PiHeader and holds the constant tables for
// the code stream. Both public readers share ReadHeader, which checks the signature, finds the 00h
// that ends the filler and passes its offset to ReadFields. From there one offset moves forward
// through the fields, checked against the bytes left before each read, and ends up as StreamStart.
// A refusal returns at once, so the header then holds only the fields read so far.
const std::uint8_t DefaultPalette[48] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0x70, 0x00, 0x00, 0x70, 0x00, 0x70,
    0x00, 0x70, 0x00, 0x00, 0x70, 0x70, 0x70, 0x70, 0x00, 0x70, 0x70, 0x70,
    0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0xF0, 0x00, 0x00, 0xF0, 0x00, 0xF0,
    0x00, 0xF0, 0x00, 0x00, 0xF0, 0xF0, 0xF0, 0xF0, 0x00, 0xF0, 0xF0, 0xF0,
};

// 1 0 | 1 1 | 0 0 0 | 0 0 1 | 0 1 0 b b | 0 1 1 b b b
const PiCode PiColourCodes[16] = {
    {0b10, 2},     {0b11, 2},     {0b000, 3},    {0b001, 3},
    {0b01000, 5},  {0b01001, 5},  {0b01010, 5},  {0b01011, 5},
    {0b011000, 6}, {0b011001, 6}, {0b011010, 6}, {0b011011, 6},
    {0b011100, 6}, {0b011101, 6}, {0b011110, 6}, {0b011111, 6},
};

// 0 0 | 0 1 | 1 0 | 1 1 0 | 1 1 1
const PiCode PiPositionCodes[5] = {{0b00, 2}, {0b01, 2}, {0b10, 2}, {0b110, 3}, {0b111, 3}};

// Length 5 is 4 + 1, so k is 2: the prefix 110 and the low bits 01 give 11001, the same as
// PiLengthCode(5).
const PiCode PiLengthCodes[16] = {
    {0, 0},
    {0b0, 1},
    {0b100, 3},     {0b101, 3},
    {0b11000, 5},   {0b11001, 5},   {0b11010, 5},   {0b11011, 5},
    {0b1110000, 7}, {0b1110001, 7}, {0b1110010, 7}, {0b1110011, 7},
    {0b1110100, 7}, {0b1110101, 7}, {0b1110110, 7}, {0b1110111, 7},
};

namespace {

constexpr std::uint8_t CommentEnd = 0x1A;
constexpr std::size_t FixedFields = 10;  // Mode, Aspect, Planes, Machine, Extension length
constexpr std::uint8_t PositionRecord = 0x01;

// High byte first: 02h 80h gives 640. The caller makes sure that both bytes exist.
std::uint16_t Word(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] << 8 | at[1]); }

// Finds `value` in bytes[from, size); size when there is none.
std::size_t Find(const std::uint8_t* bytes, std::size_t size, std::size_t from, std::uint8_t value) {
  // A 1Ah in the last byte makes `from` equal to size; returning here also keeps size - from from
  // wrapping.
  if (from >= size) return size;
  const void* found = std::memchr(bytes + from, value, size - from);
  return found ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes) : size;
}

// The fields after the Filler's 00h, which lies at `filler`.
std::int16_t ReadFields(const std::uint8_t* bytes, std::size_t size, std::size_t filler, PiHeader& header) {
  // The filler was found below size, so `at` is at most size and the subtraction cannot wrap.
  std::size_t at = filler + 1;
  if (size - at < FixedFields) return PiHeaderTooLong;
  header.Mode = bytes[at];
  header.Aspect[0] = bytes[at + 1];
  header.Aspect[1] = bytes[at + 2];
  header.Planes = bytes[at + 3];
  if (header.Planes != 4) return PiNotSixteenColour;
  std::memcpy(header.Machine, bytes + at + 4, 4);
  header.ExtensionLength = Word(bytes + at + 8);
  at += FixedFields;
  std::size_t extension = at;
  // Each step compares with what is left, so no sum can pass the end.
  if (size - at < header.ExtensionLength) return PiHeaderTooLong;
  at += header.ExtensionLength;
  // The record takes five bytes: its 01h and two signed words, so FFFFh reads as -1. Any other
  // extension is skipped by its length alone.
  if (header.ExtensionLength >= 5 && bytes[extension] == PositionRecord) {
    header.HasPosition = true;
    header.PositionX = static_cast<std::int16_t>(Word(bytes + extension + 1));
    header.PositionY = static_cast<std::int16_t>(Word(bytes + extension + 3));
  }
  if (size - at < 4) return PiHeaderTooLong;
  header.Width = Word(bytes + at);
  header.Height = Word(bytes + at + 2);
  at += 4;
  if (header.Width < PiMinWidth || header.Width > PiMaxWidth || header.Height == 0) return PiBadSize;
  // With Mode bit 7 set the file carries no palette, and the code stream follows the height
  // directly, 48 bytes earlier than otherwise.
  if (header.Mode & 0x80) {
    std::memcpy(header.Palette, DefaultPalette, sizeof header.Palette);
  } else {
    if (size - at < sizeof header.Palette) return PiHeaderTooLong;
    std::memcpy(header.Palette, bytes + at, sizeof header.Palette);
    at += sizeof header.Palette;
  }
  header.StreamStart = at;
  return PiOk;
}

std::int16_t ReadHeader(const std::uint8_t* bytes, std::size_t size, PiHeader& header, bool afterComment) {
  // Clears what an earlier read left, such as HasPosition, which is only ever set to true.
  header = PiHeader{};
  if (size < 2 || bytes[0] != 'P' || bytes[1] != 'i') return PiNotPi;
  std::size_t commentEnd = Find(bytes, size, 2, CommentEnd);
  if (afterComment && commentEnd == size) return PiHeaderTooLong;
  // For "Pi", 'A', 00h, 1Ah, 00h the plain scan stops at offset 3 with a comment of one byte; the
  // scan after the comment stops at 5 with two.
  std::size_t filler = Find(bytes, size, afterComment ? commentEnd + 1 : 2, 0x00);
  if (filler == size) return PiHeaderTooLong;
  // The comment ends at its 1Ah, or where the scan found the 00h first.
  header.CommentStart = 2;
  header.CommentLength = (commentEnd < filler ? commentEnd : filler) - 2;
  return ReadFields(bytes, size, filler, header);
}

}  // namespace

std::int16_t PiReadHeader(const std::uint8_t* bytes, std::size_t size, PiHeader& header) {
  return ReadHeader(bytes, size, header, false);
}

std::int16_t PiReadHeaderAfterComment(const std::uint8_t* bytes, std::size_t size, PiHeader& header) {
  return ReadHeader(bytes, size, header, true);
}
