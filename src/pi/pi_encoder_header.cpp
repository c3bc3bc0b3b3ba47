// The header of a new Pi file, built in one piece at the start of
// OutputBuffer.
#include <cstring>

#include "pi/pi_encoder_area.h"

namespace {

constexpr std::uint8_t CommentEnd = 0x1A;
constexpr std::uint8_t PositionRecord = 0x01;
// MaxHeaderSize counts on this limit.
constexpr std::size_t MaxCommentLength = 255;

// High byte first: 640 is stored as 02 80.
std::uint8_t* PutWord(std::uint8_t* out, std::uint16_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 8);
  out[1] = static_cast<std::uint8_t>(value);
  return out + 2;
}

std::uint8_t* PutBytes(std::uint8_t* out, const void* bytes, std::size_t count) {
  // An empty comment may come with a null pointer, which memcpy must not be given even for a count
  // of 0.
  if (count > 0) std::memcpy(out, bytes, count);
  return out + count;
}

}  // namespace

// Returns 18 bytes for an empty comment, position 0, 0 and the default palette, and at most 326.
std::uint32_t WriteHeader(std::uint8_t* out, const SaveWorkArea& area, std::uint16_t height,
                          const std::uint8_t palette[48], const char* comment, std::size_t commentLength) {
  bool defaultPalette = area.SaveOptions & SaveDefaultPalette;
  bool aspect = area.SaveOptions & SaveAspect;
  std::uint8_t* at = PutBytes(out, "Pi", 2);
  at = PutBytes(at, comment, commentLength < MaxCommentLength ? commentLength : MaxCommentLength);
  *at++ = CommentEnd;
  *at++ = 0x00;  // an empty Filler
  *at++ = defaultPalette ? 0x80 : 0x00;
  *at++ = aspect ? 0x02 : 0x00;
  *at++ = aspect ? 0x01 : 0x00;
  *at++ = 4;  // Planes
  at = PutBytes(at, "PC98", 4);
  if (area.X == 0 && area.Y == 0) {
    at = PutWord(at, 0);
  } else {
    // The length covers the record byte and two words: 1 + 2 + 2.
    at = PutWord(at, 5);
    *at++ = PositionRecord;
    // A negative coordinate keeps its two's complement bits, so -1 is stored as FF FF.
    at = PutWord(at, static_cast<std::uint16_t>(area.X));
    at = PutWord(at, static_cast<std::uint16_t>(area.Y));
  }
  at = PutWord(at, area.Width);
  at = PutWord(at, height);
  if (!defaultPalette) at = PutBytes(at, palette, 48);
  return static_cast<std::uint32_t>(at - out);
}
