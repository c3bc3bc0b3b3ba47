// The move-to-front colour lists as the encoder searches and updates them:
// sixteen bytes at a time, without branches, since in a busy picture the
// entry of the next colour is as good as random.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace pi_lists {

inline constexpr std::uint64_t EveryByte = 0x0101010101010101;
inline constexpr std::uint64_t TopBits = EveryByte << 7;

// The bytes of eight that are zero, flagged in their top bits; the lowest
// flag is exact (flags above a zero byte may be spurious, none below it).
inline std::uint64_t ZeroBytes(std::uint64_t x) { return (x - EveryByte) & ~x & TopBits; }

}  // namespace pi_lists

// The entry of a list (sixteen distinct colours) that holds colour. The
// colour is in exactly one half of the list, so only that half has flags.
inline int FindEntry(const std::uint8_t* list, std::uint8_t colour) {
  using namespace pi_lists;
  std::uint64_t front, back;
  std::memcpy(&front, list, 8);
  std::memcpy(&back, list + 8, 8);
  std::uint64_t pattern = colour * EveryByte;
  std::uint64_t inFront = ZeroBytes(front ^ pattern), inBack = ZeroBytes(back ^ pattern);
  int byte = std::countr_zero(inFront | inBack | TopBits << 56) / 8;
  return byte + (inBack != 0) * 8;
}

// Entries 0 to entry - 1 move one place back and colour becomes entry 0.
inline void MoveToFront(std::uint8_t* list, int entry, std::uint8_t colour) {
  if constexpr (std::endian::native == std::endian::little) {
    using ListBits = unsigned __int128;  // entry k in byte k
    ListBits bits;
    std::memcpy(&bits, list, 16);
    ListBits before = (ListBits{1} << (8 * entry)) - 1;
    ListBits after = ~(before << 8 | 0xFF);
    bits = (bits & after) | (bits & before) << 8 | colour;
    std::memcpy(list, &bits, 16);
  } else {
    std::memmove(list + 1, list, static_cast<std::size_t>(entry));
    list[0] = colour;
  }
}
