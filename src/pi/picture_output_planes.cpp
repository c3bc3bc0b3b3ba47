// Conversion of pixel bytes into bit planes, eight pixels at a time.
#include "pi/picture_output_planes.h"

#include <cstddef>

#include "pi/pi_decoder_core.h"

namespace {

// Eight pixel bytes, the first in the lowest byte.
inline std::uint64_t LoadEight(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// The last pixels of a line, padded with colour 0.
inline std::uint64_t LoadFew(const std::uint8_t* p, std::uint32_t count) {
  std::uint64_t v = 0;
  for (std::uint32_t i = count; i-- > 0;) v = v << 8 | p[i];
  return v;
}

// Plane k of eight pixels: bit 4 + k of each pixel byte (the colour sits in
// the upper four bits), the first pixel in bit 7. The multiply gathers the
// eight bits, one per byte, into the top byte.
inline std::uint8_t PlaneByte(std::uint64_t eight, int k) {
  std::uint64_t bits = (eight >> (4 + k)) & 0x0101010101010101ull;
  return static_cast<std::uint8_t>((bits * 0x8040201008040201ull) >> 56);
}

}  // namespace

void PutRequestWord(CodecWorkArea& area, PutField field, std::uint16_t value) {
  area.PutRequest[field] = static_cast<std::uint8_t>(value);
  area.PutRequest[field + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutRequestBuffer(CodecWorkArea& area) {
  PutRequestWord(area, PutBufferOffset, offsetof(CodecWorkArea, PlaneRows));
  PutRequestWord(area, PutBufferSegment, PiLastWorkSegment);
}

void PixelsToPlaneRows(const std::uint8_t* pixels, std::uint32_t count, std::uint8_t* rows,
                       std::uint32_t rowBytes) {
  std::uint32_t whole = count / 8;
  for (std::uint32_t i = 0; i < whole; ++i) {
    std::uint64_t eight = LoadEight(pixels + 8 * i);
    for (int k = 0; k < 4; ++k) rows[k * rowBytes + i] = PlaneByte(eight, k);
  }
  if (count % 8 != 0) {
    std::uint64_t few = LoadFew(pixels + 8 * whole, count % 8);
    for (int k = 0; k < 4; ++k) rows[k * rowBytes + whole] = PlaneByte(few, k);
  }
}

void PixelsToBlocks(const std::uint8_t* pixels, std::uint32_t count, std::uint8_t* blocks) {
  std::uint32_t whole = count / 8;
  for (std::uint32_t i = 0; i < whole; ++i) {
    std::uint64_t eight = LoadEight(pixels + 8 * i);
    for (int k = 0; k < 4; ++k) blocks[4 * i + k] = PlaneByte(eight, k);
  }
  if (count % 8 != 0) {
    std::uint64_t few = LoadFew(pixels + 8 * whole, count % 8);
    for (int k = 0; k < 4; ++k) blocks[4 * whole + k] = PlaneByte(few, k);
  }
}

void BlocksToPlaneRows(const std::uint8_t* blocks, std::uint32_t blockCount, std::uint8_t* rows,
                       std::uint32_t rowBytes) {
  for (std::uint32_t i = 0; i < blockCount; ++i)
    for (int k = 0; k < 4; ++k) rows[k * rowBytes + i] = blocks[4 * i + k];
}
