// The code-stream loop: position codes, colour runs and copies, one pixel
// pair at a time, into the four-line area of PixelBuffer.
#include <array>
#include <bit>
#include <cstring>

#include "pi/pi_decoder_core.h"
#include "pi/pi_decoder_tables.h"
#include "pi/pi_format.h"

namespace {

constexpr std::uint8_t NoPosition = 0xFF;
constexpr std::uint64_t ShortCopyPairs = 16;

// A short copy of the pattern of position 0 either branches on the
// position or reads the pattern from a copy of itself in memory. On a
// processor the branchless form is faster, since the positions follow no
// pattern a branch predictor learns; in WebAssembly the detour through
// memory costs more than the branch (the page decodes dithered pictures
// 15% faster with it).
#if defined(__wasm__)
constexpr bool BranchOnShortFill = true;
#else
constexpr bool BranchOnShortFill = false;
#endif

inline std::uint64_t LoadLittle(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

inline void StoreLittle(std::uint8_t* p, std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

// Moves entry j of a colour list to its front and returns it: every entry
// before it moves one byte up.
inline std::uint8_t MoveToFront(std::uint8_t* list, unsigned j) {
  const PiMoveMask& mask = PiMoveMasks[j];
  std::uint8_t colour = list[j];
  std::uint64_t low = LoadLittle(list), high = LoadLittle(list + 8);
  std::uint64_t movedHigh = high << 8 | low >> 56;
  StoreLittle(list, (low & mask.KeepLow) | ((low << 8) & ~mask.KeepLow) | colour);
  StoreLittle(list + 8, (high & mask.KeepHigh) | (movedHigh & ~mask.KeepHigh));
  return colour;
}

// Two colour codes, the first after the pixel byte `previous`, into dst[0]
// and dst[1]; the caller has made sure of 12 bits. Returns the second.
inline std::uint8_t ReadPair(PiBitReader& in, std::uint8_t* lists, std::uint8_t previous, std::uint8_t* dst) {
  const PiPairCodes& codes = PiPairTable[PiPeek(in, PiPairPeek)];
  PiSkip(in, codes.Length);
  std::uint8_t first = MoveToFront(lists + previous, codes.First);
  std::uint8_t second = MoveToFront(lists + first, codes.Second);
  dst[0] = first;
  dst[1] = second;
  return second;
}

// The loop works on a copy of the reader, which stays in registers: the
// pixel stores through byte pointers would otherwise make every use of a
// shared reader a load from memory. The out-of-line refill works on the
// shared reader, copied in and out around it.
inline bool Need(PiBitReader& in, PiBitReader& shared, int n) {
  if (in.Count >= n) return true;
  shared = in;
  bool ok = PiTakeBytes(shared, n);
  in = shared;
  return ok;
}

// Tops the bits up to 56 or more while ReadBuffer holds eight more bytes,
// once fewer than 32 are left.
inline void Refill(PiBitReader& in) {
  if (in.Count < 32 && in.End - in.Next >= 8) PiTakeEightBytes(in);
}

// A length code: k one-bits, a zero-bit, k bits. 32 or more one-bits give a
// length no picture holds, so the copy runs to the picture's end.
inline bool ReadLength(PiBitReader& in, PiBitReader& shared, std::uint64_t& pairs) {
  if (!Need(in, shared, 32)) return false;
  std::uint32_t top = PiPeek(in, 32);
  int ones = std::countl_one(top);
  if (ones == 32) {
    PiSkip(in, 32);
    pairs = ~std::uint64_t{0};
    return true;
  }
  PiSkip(in, ones + 1);
  if (ones == 0) {
    pairs = 1;
    return true;
  }
  if (ones > 15 && !Need(in, shared, ones)) return false;
  pairs = (std::uint64_t{1} << ones) | PiTake(in, ones);
  return true;
}

// Writes n bytes at dst, each a copy of the byte `distance` before it, so
// that a source overlapping the bytes written repeats its pattern. The
// pattern's period lets the block copied double each time.
inline void CopyBack(std::uint8_t* dst, std::uint32_t distance, std::uint32_t n) {
  std::uint32_t step = distance;
  while (n > step) {
    std::memcpy(dst, dst - step, step);
    dst += step;
    n -= step;
    step <<= 1;
  }
  std::memcpy(dst, dst - step, n);
}

// The same, 16 bytes at a time from a source at least 16 back, when up to
// 15 bytes past the end may be written (they lie ahead of the write
// position, so nothing reads them before they are written again).
inline void CopyBackWide(std::uint8_t* dst, std::uint32_t distance, std::uint32_t n) {
  if (n >= 128) return CopyBack(dst, distance, n);
  for (std::uint32_t i = 0; i < n; i += 16) std::memcpy(dst + i, dst + i - distance, 16);
}

// The last four pixels written, dst[-4] to dst[-1], as memory holds them:
// kept in a register, since reading them back right after they were
// written stalls the loop.
inline std::uint32_t LoadTail(const std::uint8_t* dst) {
  std::uint32_t tail;
  std::memcpy(&tail, dst - 4, 4);
  return tail;
}

inline std::uint32_t AppendPair(std::uint32_t tail, std::uint8_t first, std::uint8_t second) {
  if constexpr (std::endian::native == std::endian::little)
    return tail >> 16 | std::uint32_t{first} << 16 | std::uint32_t{second} << 24;
  return tail << 16 | std::uint32_t{first} << 8 | second;
}

// The tail after a copy of n bytes (2 or more), from the four source bytes
// before the copy's end: with n = 2 the first two are the old tail's last.
inline std::uint32_t CopiedTail(std::uint32_t tail, std::uint32_t source, std::uint32_t n) {
  std::uint32_t keep = n == 2 ? 0xFFFF : 0;
  if constexpr (std::endian::native == std::endian::little) return ((tail >> 16) & keep) | (source & ~keep);
  return ((tail << 16) & (keep << 16)) | (source & ~(keep << 16));
}

// Position 0 as a repeated pattern: the two pixels before when they are the
// same colour, else the four before, over eight bytes. The pattern keeps its
// phase across the area's end, which moves the write position by four lines.
inline std::uint64_t Back2Or4Pattern(std::uint32_t tail) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &tail, 4);
  std::uint16_t two;
  std::memcpy(&two, bytes + 2, 2);
  return bytes[3] == bytes[2] ? two * 0x0001000100010001ull : tail * 0x0000000100000001ull;
}

// The first four bytes of a pattern, as memory holds them.
inline std::uint32_t PatternHead(std::uint64_t pattern) {
  std::uint32_t head;
  std::memcpy(&head, &pattern, 4);
  return head;
}

// The pattern as it continues after n bytes.
inline std::uint64_t RotatePattern(std::uint64_t pattern, std::uint32_t n) {
  int bits = 8 * static_cast<int>(n % 4);
  return std::endian::native == std::endian::little ? std::rotr(pattern, bits) : std::rotl(pattern, bits);
}

// Fills n bytes (even) with the pattern; 16 at a time when up to 15 bytes
// past the end may be written.
inline void FillPattern(std::uint8_t* dst, std::uint64_t pattern, std::uint32_t n, bool wide) {
  if (wide) {
    for (std::uint32_t i = 0; i < n; i += 16) {
      std::memcpy(dst + i, &pattern, 8);
      std::memcpy(dst + i + 8, &pattern, 8);
    }
    return;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&pattern);
  for (std::uint32_t i = 0; i < n; i += 2) std::memcpy(dst + i, bytes + (i & 7), 2);
}

struct Stream {
  CodecWorkArea& Area;
  PiBitReader& In;
  const PiOutput& Output;
  std::uint8_t* Lists;
  std::uint8_t* AreaStart;
  std::uint8_t* AreaEnd;
  std::uint8_t* WideEnd;  // a copy ending before it may write 15 bytes past its end
  // A short copy starting at or before it may write 32 bytes; PixelBuffer
  // itself (no copy starts there) when a distance is below 16.
  std::uint8_t* ShortEnd;
  std::uint32_t Distances[5];
};

// Hands over the full area; true when the picture is complete. Otherwise
// the area's last two lines become the history lines. bytesUsed is the
// loop reader's PiBytesUsed, passed as a value: the reader's address taken
// would move it out of the loop's registers.
bool TakeArea(Stream& s, std::uint64_t bytesUsed) {
  if (s.Output.BytesUsed != nullptr) *s.Output.BytesUsed = bytesUsed;
  if (s.Output.TakeGroup(s.Area, s.Output.Context)) return true;
  std::uint32_t historyBytes = s.Area.AreaStart;
  std::memcpy(s.Area.PixelBuffer, s.AreaEnd - historyBytes, historyBytes);
  return false;
}

// The opening pair, written Width times in a row: the two history lines.
bool ReadOpeningPair(Stream& s) {
  if (!PiNeed(s.In, PiPairPeek)) return false;
  std::uint8_t pair[2];
  ReadPair(s.In, s.Lists, 0, pair);
  std::uint8_t first = pair[0], second = pair[1];
  std::uint8_t* pixel = s.Area.PixelBuffer;
  for (std::uint32_t i = 0; i < s.Area.Width; ++i, pixel += 2) {
    pixel[0] = first;
    pixel[1] = second;
  }
  return true;
}

}  // namespace

// One loop over the codes, with the write position in a register: split
// into functions it runs measurably slower.
std::uint16_t PiDecodeStream(CodecWorkArea& area, PiBitReader& reader, const PiOutput& output) {
  std::uint32_t width = area.Width;
  Stream s{area, reader, output, area.NameOrColourLists, area.PixelBuffer + area.AreaStart,
           area.PixelBuffer + area.AreaEnd, area.PixelBuffer + sizeof area.PixelBuffer - 15,
           width > 16 ? area.PixelBuffer + sizeof area.PixelBuffer - 2 * ShortCopyPairs : area.PixelBuffer,
           {0, width, 2 * width, width - 1, width + 1}};
  if (!ReadOpeningPair(s)) return reader.Error;
  PiBitReader in = reader;
  std::uint8_t* dst = s.AreaStart;
  std::uint32_t tail = LoadTail(dst);
  std::uint8_t previous = NoPosition;
  for (;;) {
    Refill(in);
    if (!Need(in, reader, PiCopyPeek)) return in.Error;
    const PiCopyCodes& code = PiCopyTable[PiPeek(in, PiCopyPeek)];
    if (code.Position == previous) {
      // A colour run: pairs of colour codes, each followed by a 1 when
      // another pair follows. The history ends with the same pixels as the
      // area, so the tail holds across the area's end.
      PiSkip(in, code.PositionLength);
      do {
        Refill(in);
        if (!Need(in, reader, PiPairPeek + 1)) return in.Error;
        const PiPairCodes& pair = PiPairTable[PiPeek(in, PiPairPeek)];
        PiSkip(in, pair.Length);
        std::uint8_t last = std::endian::native == std::endian::little ? tail >> 24 : tail & 0xFF;
        std::uint8_t first = MoveToFront(s.Lists + last, pair.First);
        std::uint8_t second = MoveToFront(s.Lists + first, pair.Second);
        dst[0] = first;
        dst[1] = second;
        tail = AppendPair(tail, first, second);
        dst += 2;
        if (dst == s.AreaEnd) {
          if (TakeArea(s, PiBytesUsed(in))) return 0;
          dst = s.AreaStart;
        }
      } while (PiTake(in, 1) != 0);
      previous = NoPosition;
      continue;
    }
    previous = code.Position;
    std::uint64_t pairs = code.Pairs;
    if (code.Length != 0) {
      PiSkip(in, code.Length);
    } else {
      PiSkip(in, code.PositionLength);
      if (!ReadLength(in, reader, pairs)) return in.Error;
    }
    std::uint32_t distance = s.Distances[code.Position];
    std::uint64_t pattern = Back2Or4Pattern(tail);
    // A short copy inside the area: 32 bytes written without a branch on
    // the length (and, see BranchOnShortFill, on the position), the pattern
    // of position 0 read from a copy of itself.
    if (pairs <= ShortCopyPairs && dst + 2 * pairs <= s.AreaEnd && dst <= s.ShortEnd) {
      std::uint32_t bytes = static_cast<std::uint32_t>(2 * pairs);
      if constexpr (BranchOnShortFill) {
        if (code.Position == PiBack2Or4) {
          for (int i = 0; i < 32; i += 8) std::memcpy(dst + i, &pattern, 8);
          tail = PatternHead(RotatePattern(pattern, bytes));
        } else {
          std::memcpy(dst, dst - distance, 16);
          std::memcpy(dst + 16, dst - distance + 16, 16);
          tail = CopiedTail(tail, LoadTail(dst - distance + bytes), bytes);
        }
      } else {
        std::uint64_t patterns[2] = {pattern, pattern};
        bool fill = code.Position == PiBack2Or4;
        const std::uint8_t* from = fill ? reinterpret_cast<const std::uint8_t*>(patterns) : dst - distance;
        std::size_t step = fill ? 0 : 16;
        std::memcpy(dst, from, 16);
        std::memcpy(dst + 16, from + step, 16);
        const std::uint8_t* copiedEnd = fill ? reinterpret_cast<const std::uint8_t*>(patterns) + 4 : from + bytes;
        std::uint32_t copiedTail = CopiedTail(tail, LoadTail(copiedEnd), bytes);
        tail = fill ? PatternHead(RotatePattern(pattern, bytes)) : copiedTail;
      }
      dst += bytes;
      if (dst == s.AreaEnd) {
        if (TakeArea(s, PiBytesUsed(in))) return 0;
        dst = s.AreaStart;
      }
      continue;
    }
    // A copy, split at the area's end; the source moves back with the write
    // position.
    for (;;) {
      std::uint64_t room = static_cast<std::uint64_t>(s.AreaEnd - dst) / 2;
      std::uint32_t n = static_cast<std::uint32_t>(pairs < room ? pairs : room);
      bool wide = dst + 2 * n <= s.WideEnd;
      if (code.Position == PiBack2Or4) {
        FillPattern(dst, pattern, 2 * n, wide);
      } else if (wide && distance >= 16) {
        CopyBackWide(dst, distance, 2 * n);
      } else {
        CopyBack(dst, distance, 2 * n);
      }
      dst += 2 * n;
      pairs -= n;
      tail = LoadTail(dst);
      if (dst == s.AreaEnd) {
        if (TakeArea(s, PiBytesUsed(in))) return 0;
        dst = s.AreaStart;
      }
      if (pairs == 0) break;
      pattern = RotatePattern(pattern, 2 * n);
    }
  }
}
