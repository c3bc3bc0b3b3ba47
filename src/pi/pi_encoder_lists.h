// The move-to-front colour lists as the encoder searches and updates them:
// all sixteen bytes at once, without branches, since in a busy picture the
// entry of the next colour is as good as random. With SSE2 a list is one
// vector register; otherwise two 64-bit words.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)

namespace pi_lists {

// Bytes 0 .. j - 1 set (Before) and bytes j + 1 .. 15 set (After), per entry j.
struct EntryMasks {
  alignas(16) std::uint8_t Before[16][16];
  alignas(16) std::uint8_t After[16][16];
};
constexpr EntryMasks MakeEntryMasks() {
  EntryMasks masks{};
  for (int j = 0; j < 16; ++j) {
    for (int k = 0; k < 16; ++k) {
      masks.Before[j][k] = k < j ? 0xFF : 0x00;
      masks.After[j][k] = k > j ? 0xFF : 0x00;
    }
  }
  return masks;
}
inline constexpr EntryMasks Masks = MakeEntryMasks();

}  // namespace pi_lists

// The entry of a list (sixteen distinct colours) that holds colour.
inline int FindEntry(const std::uint8_t* list, std::uint8_t colour) {
  __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(list));
  __m128i equal = _mm_cmpeq_epi8(entries, _mm_set1_epi8(static_cast<char>(colour)));
  return std::countr_zero(static_cast<unsigned>(_mm_movemask_epi8(equal)) | 0x10000u);
}

// Entries 0 to entry - 1 move one place back and colour becomes entry 0.
inline void MoveToFront(std::uint8_t* list, int entry, std::uint8_t colour) {
  using namespace pi_lists;
  __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(list));
  __m128i before =
      _mm_and_si128(entries, _mm_load_si128(reinterpret_cast<const __m128i*>(Masks.Before[entry])));
  __m128i after =
      _mm_and_si128(entries, _mm_load_si128(reinterpret_cast<const __m128i*>(Masks.After[entry])));
  __m128i moved = _mm_or_si128(_mm_or_si128(after, _mm_slli_si128(before, 1)), _mm_cvtsi32_si128(colour));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(list), moved);
}

#else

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
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t front, back;
    std::memcpy(&front, list, 8);
    std::memcpy(&back, list + 8, 8);
    std::uint64_t pattern = colour * EveryByte;
    std::uint64_t inFront = ZeroBytes(front ^ pattern), inBack = ZeroBytes(back ^ pattern);
    int byte = std::countr_zero(inFront | inBack | TopBits << 56) / 8;
    return byte + (inBack != 0) * 8;
  } else {
    int entry = 0;
    while (list[entry] != colour) ++entry;
    return entry;
  }
}

// Entries 0 to entry - 1 move one place back and colour becomes entry 0.
inline void MoveToFront(std::uint8_t* list, int entry, std::uint8_t colour) {
  std::memmove(list + 1, list, static_cast<std::size_t>(entry));
  list[0] = colour;
}

#endif
