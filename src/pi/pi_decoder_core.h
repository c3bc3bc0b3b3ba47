// What the decoder's pieces share: the values kept between loads, and the
// code-stream loop.
#pragma once

#include <cstdint>

#include "pi/pi_bits.h"
#include "pi/pi_decoder.h"

// The work segment of the last load (0 before the first) and its StoreBase.
extern std::uint16_t PiLastWorkSegment;
extern std::uint16_t PiStoreBase;

// Bytes of far memory mapped from segment on (0 when it is not mapped).
std::uint32_t PiMappedBytes(std::uint16_t segment);

// Decodes the code stream into PixelBuffer, handing every completed
// four-line area to output and keeping the history lines, until the output
// reports the picture complete. Returns 0 then, or the DOS error code of a
// failed read.
std::uint16_t PiDecodeStream(CodecWorkArea& area, PiBitReader& reader, const PiOutput& output);
