// The codec over a Pi file held in memory, for the loaders that other
// programs' image libraries call (gdk-pixbuf, Qt). Each decode runs on a
// machine of its own over a work buffer the caller lends, and nothing of
// that machine stays set once it returns, so that loaders may take turns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pi/pi_decoder.h"

inline constexpr std::uint16_t MemoryWorkParagraphs = 4096;  // 64 KB: no off-screen store needed
inline constexpr std::size_t MemoryWorkBytes = MemoryWorkParagraphs * std::size_t{16};
// The bytes of the codec's first read, which must hold the whole header.
inline constexpr std::size_t MemoryFirstReadBytes = MemoryWorkBytes - ReadBufferOffset;

// Decodes the `size` bytes, the whole file or its first part, over `work`
// (MemoryWorkBytes) into the output; the codec's result.
std::int16_t DecodeInMemory(const std::uint8_t* bytes, std::size_t size, std::uint8_t* work, const PiOutput& output);

// True when the group the decoder hands over is decided by the bytes it was
// given, `available` of them: its codes end within them (the decoder has
// used `bytesUsed`), or the bytes are the whole file (`whole`) and the
// group is the picture's last one, shorter than four lines, whose lines
// past the picture the codec decodes from whatever follows.
bool GroupIsExact(const CodecWorkArea& area, std::uint64_t bytesUsed, std::size_t available, bool whole);
