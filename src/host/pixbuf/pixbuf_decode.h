// One self-contained decode of the bytes a viewer has handed over so far:
// the codec runs from the start on a machine of its own, and the groups of
// four lines those bytes decide come out as 8-bit RGB rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/memory/memory_decode.h"

inline constexpr std::size_t PixbufWorkBytes = MemoryWorkBytes;
// The bytes of the codec's first read, which must hold the whole header.
inline constexpr std::size_t PixbufFirstReadBytes = MemoryFirstReadBytes;

// Where the rows go: Height rows of Rowstride bytes, three bytes a pixel.
struct RgbRows {
  std::uint8_t* Pixels = nullptr;
  std::size_t Rowstride = 0;
};

struct PrefixDecode {
  std::int16_t Result = 0;        // the codec's result
  std::uint32_t ExactGroups = 0;  // groups, from the top, that the bytes decide
  bool Complete = false;          // those are all the picture's groups
};

// Decodes `bytes`, the first bytes of a Pi file whose header the codec has
// accepted, over `work` (PixbufWorkBytes), and writes the rows of exact
// groups from number `firstNew` on. With `whole` the bytes are the whole
// file: a last group that runs past the picture's last line then counts as
// exact even when the codes of its lines past that line lie beyond the end,
// since the codec decodes those lines from whatever follows.
PrefixDecode DecodePrefix(const std::vector<std::uint8_t>& bytes, bool whole, std::uint8_t* work,
                          const RgbRows& rows, std::uint32_t firstNew);
