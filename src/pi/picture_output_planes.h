// Bit-plane conversion and the put request, shared by the load's output and
// the strip draws.
#pragma once

#include <cstdint>

#include "pi/pi_decoder.h"

// Byte offsets of the PutRequest's little-endian words.
enum PutField : std::uint8_t {
  PutBufferOffset = 0,
  PutBufferSegment = 2,
  PutToken = 4,
  PutX1 = 6,
  PutY1 = 8,
  PutX2 = 10,
  PutY2 = 12,
};

void PutRequestWord(CodecWorkArea& area, PutField field, std::uint16_t value);
// Points the PutRequest at PlaneRows of the last load's work buffer.
void PutRequestBuffer(CodecWorkArea& area);

// One line of pixel bytes (colour x 16) as four plane rows of rowBytes
// bytes each, plane k at k x rowBytes.
void PixelsToPlaneRows(const std::uint8_t* pixels, std::uint32_t count, std::uint8_t* rows,
                       std::uint32_t rowBytes);
// One line of pixel bytes as the OffscreenStore's blocks: the four plane
// bytes of every eight pixels side by side.
void PixelsToBlocks(const std::uint8_t* pixels, std::uint32_t count, std::uint8_t* blocks);
// The first blockCount blocks as four plane rows of rowBytes bytes each.
void BlocksToPlaneRows(const std::uint8_t* blocks, std::uint32_t blockCount, std::uint8_t* rows,
                       std::uint32_t rowBytes);
