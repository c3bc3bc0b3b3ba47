#include "codec_floor.h"

#include <bit>
#include <cstring>

#include "pi/pi_decoder_tables.h"
#include "pi/pi_format.h"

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

// Bits from a code stream, most significant first; the stream ends in
// enough zero bytes for every refill.
struct Bits {
  const std::uint8_t* Next;
  std::uint64_t Word = 0;
  int Count = 0;

  // At least 56 bits unread.
  void Refill() {
    std::uint64_t v;
    std::memcpy(&v, Next, 8);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    Word |= v >> Count;
    int taken = (63 - Count) >> 3;
    Next += taken;
    Count += 8 * taken;
  }
  std::uint32_t Peek(int n) const { return static_cast<std::uint32_t>(Word >> (64 - n)); }
  void Skip(int n) {
    Word <<= n;
    Count -= n;
  }
};

std::uint64_t LongLength(Bits& in) {
  int ones = std::countl_one(in.Peek(32));
  if (ones >= 32) {
    in.Skip(32);
    return ~std::uint64_t{0};
  }
  in.Skip(ones + 1);
  in.Refill();
  std::uint64_t pairs = (std::uint64_t{1} << ones) | (ones != 0 ? in.Peek(ones) : 0);
  in.Skip(ones);
  return ones != 0 ? pairs : 1;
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
  Bits in{stream.data()};
  in.Refill();
  in.Skip(PiPairTable[in.Peek(PiPairPeek)].Length);  // the opening pair
  std::size_t codes = 1, pairs = 0, wanted = (pixels + 1) / 2;
  std::uint8_t previous = 0xFF;
  while (pairs < wanted && in.Next < end) {
    in.Refill();
    const PiCopyCodes& code = PiCopyTable[in.Peek(PiCopyPeek)];
    ++codes;
    if (code.Position == previous) {
      in.Skip(code.PositionLength);
      bool more = true;
      while (more && in.Next < end) {
        in.Refill();
        in.Skip(PiPairTable[in.Peek(PiPairPeek)].Length);
        more = in.Peek(1) != 0;
        in.Skip(1);
        ++pairs;
      }
      previous = 0xFF;
      continue;
    }
    previous = code.Position;
    if (code.Length != 0) {
      in.Skip(code.Length);
      pairs += code.Pairs;
    } else {
      in.Skip(code.PositionLength);
      std::uint64_t n = LongLength(in);
      pairs = n < wanted ? pairs + static_cast<std::size_t>(n) : wanted;
    }
  }
  return codes;
}
