/*
 * Splits the floor timings into preparation and timed work. ColourListIndices turns pixels into
 * list places, which FollowColourChain then follows; CodeStream cuts a file down to its padded
 * codes, which WalkCodes then steps through. The padding ties the last two together: WalkCodes
 * relies on it to read ahead without leaving the vector.
 */
#include "codec_floor.h"

#include <bit>
#include <cstring>

#include "pi/pi_bits.h"
#include "pi/pi_decoder_tables.h"
#include "pi/pi_format.h"

// Every list holds all sixteen colours, so the search ends for any pixel in 0..15. List 0 starts
// 0, 15, 14, 13: pixel 14 gives index 2 and leaves 14, 0, 15, 13.
std::vector<std::uint8_t> ColourListIndices(const std::vector<std::uint8_t>& pixels) {
  std::uint8_t lists[16][16];
  for (int c = 0; c < 16; ++c)
    for (int j = 0; j < 16; ++j) lists[c][j] = static_cast<std::uint8_t>((c - j) & 15);
  std::vector<std::uint8_t> indices(pixels.size());
  std::uint8_t previous = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    std::uint8_t* list = lists[previous];
    std::uint8_t j = 0;
    while (list[j] != pixels[i]) ++j;
    std::memmove(list + 1, list, j);
    list[0] = pixels[i];
    indices[i] = j;
    previous = pixels[i];
  }
  return indices;
}

// The lists differ from those above, so the colours written are not the picture's. What counts is
// that each look-up waits for the one before.
std::uint8_t FollowColourChain(const std::vector<std::uint8_t>& indices, std::vector<std::uint8_t>& colours) {
  std::uint8_t lists[16][16];
  for (int c = 0; c < 16; ++c)
    for (int j = 0; j < 16; ++j) lists[c][j] = static_cast<std::uint8_t>((c * 7 + j) & 15);
  std::uint8_t previous = 0;
  for (std::size_t i = 0; i < indices.size(); ++i) previous = colours[i] = lists[previous][indices[i]];
  return previous;
}

namespace {

constexpr std::size_t StreamPadding = 64;

// A length code of the general form; the zero bytes after the stream
// cover every eight-byte take.
std::uint64_t LongLength(PiBitReader& in) {
  // The count of leading ones says how many bits follow the zero: 1110 then 101 is 8 + 5 = 13.
  int ones = std::countl_one(PiPeek(in, 32));
  if (ones >= 32) {
    PiSkip(in, 32);
    return ~std::uint64_t{0};
  }
  PiSkip(in, ones + 1);
  if (ones == 0) return 1;
  PiTakeEightBytes(in);
  return (std::uint64_t{1} << ones) | PiTake(in, ones);
}

}  // namespace

std::vector<std::uint8_t> CodeStream(const std::vector<std::uint8_t>& file) {
  PiHeader header;
  if (PiReadHeader(file.data(), file.size(), header) != PiOk) return {};
  std::vector<std::uint8_t> stream(file.begin() + static_cast<std::ptrdiff_t>(header.StreamStart), file.end());
  stream.resize(stream.size() + StreamPadding);
  return stream;
}

std::size_t WalkCodes(const std::vector<std::uint8_t>& stream, std::size_t pixels) {
  if (stream.size() < StreamPadding) return 0;
  // Past the stream's end the bits are zero, as a decoder reads them, up to
  // the padding's end.
  const std::uint8_t* end = stream.data() + stream.size() - 8;
  PiBitReader in;
  in.Next = stream.data();
  PiTakeEightBytes(in);
  PiSkip(in, PiPairTable[PiPeek(in, PiPairPeek)].Length);  // the opening pair
  std::size_t codes = 1, pairs = 0, wanted = (pixels + 1) / 2;
  std::uint8_t previous = 0xFF;
  while (pairs < wanted && in.Next < end) {
    PiTakeEightBytes(in);
    const PiCopyCodes& code = PiCopyTable[PiPeek(in, PiCopyPeek)];
    ++codes;
    // A repeated position opens a run of colour pairs, each followed by a bit saying whether
    // another comes. The run counts as one code.
    if (code.Position == previous) {
      PiSkip(in, code.PositionLength);
      bool more = true;
      while (more && in.Next < end) {
        PiTakeEightBytes(in);
        PiSkip(in, PiPairTable[PiPeek(in, PiPairPeek)].Length);
        more = PiTake(in, 1) != 0;
        ++pairs;
      }
      previous = 0xFF;
      continue;
    }
    previous = code.Position;
    if (code.Length != 0) {
      PiSkip(in, code.Length);
      pairs += code.Pairs;
    } else {
      PiSkip(in, code.PositionLength);
      std::uint64_t n = LongLength(in);
      // Clamping keeps a huge length from overflowing the sum, and ends the walk.
      pairs = n < wanted ? pairs + static_cast<std::size_t>(n) : wanted;
    }
  }
  return codes;
}
