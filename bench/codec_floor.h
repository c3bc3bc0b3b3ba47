// Floors for Pi decoding: work that any decoder of a picture must do, timed
// on its own, so that a decoder's speed can be set against what is possible.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The list index of every pixel as a colour code: the place of its colour
// in the list of the pixel before, which then moves to the front.
std::vector<std::uint8_t> ColourListIndices(const std::vector<std::uint8_t>& pixels);

// Follows the chain of colour look-ups alone: each pixel's colour picks the
// list of the next, with the indices known in advance and nothing moved to
// the front. Writes the colours; returns the last.
std::uint8_t FollowColourChain(const std::vector<std::uint8_t>& indices, std::vector<std::uint8_t>& colours);

// The code stream of a Pi file, followed by zero bytes for the walk below
// (empty when the header is refused).
std::vector<std::uint8_t> CodeStream(const std::vector<std::uint8_t>& file);
// Reads the codes of a code stream alone, without a pixel: where each code
// starts depends on the length of the one before. The stream is read until
// it covers pixels pixels (or ends); returns the codes read.
std::size_t WalkCodes(const std::vector<std::uint8_t>& stream, std::size_t pixels);
