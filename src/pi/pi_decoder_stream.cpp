// The code-stream loop: position codes, colour runs and copies, one pixel
// pair at a time, into the four-line area of PixelBuffer.
#include <array>
#include <bit>
#include <cstring>

#include "pi/pi_decoder_core.h"
#include "pi/pi_format.h"

namespace {

constexpr std::uint8_t NoPosition = 0xFF;
constexpr int ColourPeek = 6;    // bits that decide any colour code
constexpr int PositionPeek = 3;  // bits that decide any position code

struct CodeEntry {
  std::uint8_t Value;
  std::uint8_t Length;
};

// A look-up table over the first `peek` bits of the stream for each code.
template <int Peek, std::size_t N>
std::array<CodeEntry, (1 << Peek)> MakeTable(const PiCode (&codes)[N]) {
  std::array<CodeEntry, (1 << Peek)> table{};
  for (std::size_t value = 0; value < N; ++value) {
    int spare = Peek - codes[value].Count;
    for (int tail = 0; tail < (1 << spare); ++tail)
      table[(codes[value].Bits << spare) | tail] = {static_cast<std::uint8_t>(value), codes[value].Count};
  }
  return table;
}

// A colour code by its first six bits: the list entry, the code's length,
// and which bytes of the list's two halves stay put when the entry moves to
// the front (those past the entry).
struct ColourEntry {
  std::uint64_t KeepLow, KeepHigh;
  std::uint8_t Entry, Length;
};

std::array<ColourEntry, 64> MakeColourTable() {
  std::array<ColourEntry, 64> table{};
  auto codes = MakeTable<ColourPeek>(PiColourCodes);
  for (std::size_t i = 0; i < table.size(); ++i) {
    unsigned j = codes[i].Value;
    table[i].Entry = static_cast<std::uint8_t>(j);
    table[i].Length = codes[i].Length;
    table[i].KeepLow = j < 7 ? ~std::uint64_t{0} << (8 * (j + 1)) : 0;
    table[i].KeepHigh = j < 7 ? ~std::uint64_t{0} : j < 15 ? ~std::uint64_t{0} << (8 * (j - 7)) : 0;
  }
  return table;
}

// A position code and, for the usual short copies, the length code after
// it, by the first ten bits: Length is 0 when the length code is longer.
struct CopyEntry {
  std::uint8_t Position, PositionLength, Length;
  std::uint8_t Pairs;
};
constexpr int CopyPeek = 10;

std::array<CopyEntry, (1 << CopyPeek)> MakeCopyTable() {
  std::array<CopyEntry, (1 << CopyPeek)> table{};
  auto positions = MakeTable<PositionPeek>(PiPositionCodes);
  auto lengths = MakeTable<CopyPeek - 2>(PiLengthCodes);
  for (std::uint32_t bits = 0; bits < table.size(); ++bits) {
    CodeEntry position = positions[bits >> (CopyPeek - PositionPeek)];
    std::uint32_t rest = (bits << position.Length) & ((1u << CopyPeek) - 1);
    CodeEntry length = lengths[rest >> 2];
    bool fits = length.Length != 0 && position.Length + length.Length <= CopyPeek;
    table[bits] = {position.Value, position.Length, static_cast<std::uint8_t>(fits ? position.Length + length.Length : 0),
                   length.Value};
  }
  return table;
}

const std::array<ColourEntry, 64> ColourTable = MakeColourTable();
const std::array<CopyEntry, (1 << CopyPeek)> CopyTable = MakeCopyTable();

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

// One colour code after the pixel byte `previous` (at most 6 bits, which the
// caller has made sure of): the entry of that colour list, moved to the
// front. The list is two 64-bit halves, entry 0 in the lowest byte; every
// entry before the one taken moves one byte up.
inline std::uint8_t ReadColour(PiBitReader& in, std::uint8_t* lists, std::uint8_t previous) {
  const ColourEntry& code = ColourTable[PiPeek(in, ColourPeek)];
  PiSkip(in, code.Length);
  std::uint8_t* list = lists + previous;
  std::uint8_t colour = list[code.Entry];
  std::uint64_t low = LoadLittle(list), high = LoadLittle(list + 8);
  std::uint64_t movedHigh = high << 8 | low >> 56;
  StoreLittle(list, (low & code.KeepLow) | ((low << 8) & ~code.KeepLow) | colour);
  StoreLittle(list + 8, (high & code.KeepHigh) | (movedHigh & ~code.KeepHigh));
  return colour;
}

// A length code: k one-bits, a zero-bit, k bits. 32 or more one-bits give a
// length no picture holds, so the copy runs to the picture's end.
inline bool ReadLength(PiBitReader& in, std::uint64_t& pairs) {
  if (!PiNeed(in, 32)) return false;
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
  if (ones > 15 && !PiNeed(in, ones)) return false;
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

// The same, 16 bytes at a time, when up to 15 bytes past the end may be
// written (they lie ahead of the write position, so nothing reads them before
// they are written again): a source at least 16 back is final.
inline void CopyBackWide(std::uint8_t* dst, std::uint32_t distance, std::uint32_t n) {
  if (distance >= 16) {
    for (std::uint32_t i = 0; i < n; i += 16) std::memcpy(dst + i, dst + i - distance, 16);
  } else if (distance == 2 || distance == 4) {
    std::uint8_t pattern[16];
    for (int i = 0; i < 16; i += static_cast<int>(distance)) std::memcpy(pattern + i, dst - distance, distance);
    for (std::uint32_t i = 0; i < n; i += 16) std::memcpy(dst + i, pattern, 16);
  } else {
    CopyBack(dst, distance, n);
  }
}

struct Stream {
  CodecWorkArea& Area;
  PiBitReader& In;
  const PiOutput& Output;
  std::uint8_t* Lists;
  std::uint8_t* AreaStart;
  std::uint8_t* AreaEnd;
  std::uint8_t* WideEnd;  // a copy ending before it may write 15 bytes past its end
  std::uint32_t Distances[5];
};

// Hands over the full area; true when the picture is complete. Otherwise
// the area's last two lines become the history lines.
bool TakeArea(Stream& s) {
  if (s.Output.TakeGroup(s.Area, s.Output.Context)) return true;
  std::uint32_t historyBytes = s.Area.AreaStart;
  std::memcpy(s.Area.PixelBuffer, s.AreaEnd - historyBytes, historyBytes);
  return false;
}

// The opening pair, written Width times in a row: the two history lines.
bool ReadOpeningPair(Stream& s) {
  if (!PiNeed(s.In, 2 * ColourPeek)) return false;
  std::uint8_t first = ReadColour(s.In, s.Lists, 0);
  std::uint8_t second = ReadColour(s.In, s.Lists, first);
  std::uint8_t* pixel = s.Area.PixelBuffer;
  for (std::uint32_t i = 0; i < s.Area.Width; ++i, pixel += 2) {
    pixel[0] = first;
    pixel[1] = second;
  }
  return true;
}

}  // namespace

std::uint16_t PiDecodeStream(CodecWorkArea& area, PiBitReader& in, const PiOutput& output) {
  std::uint32_t width = area.Width;
  Stream s{area, in, output, area.NameOrColourLists, area.PixelBuffer + area.AreaStart,
           area.PixelBuffer + area.AreaEnd, area.PixelBuffer + sizeof area.PixelBuffer - 15,
           {0, width, 2 * width, width - 1, width + 1}};
  if (!ReadOpeningPair(s)) return in.Error;
  std::uint8_t* dst = s.AreaStart;
  std::uint8_t previous = NoPosition;
  for (;;) {
    if (!PiNeed(in, CopyPeek)) return in.Error;
    const CopyEntry& code = CopyTable[PiPeek(in, CopyPeek)];
    if (code.Position == previous) {
      PiSkip(in, code.PositionLength);
      // A colour run: pairs of colour codes, each pair followed by a 1 when
      // another follows.
      do {
        if (!PiNeed(in, 2 * ColourPeek + 1)) return in.Error;
        dst[0] = ReadColour(in, s.Lists, dst[-1]);
        dst[1] = ReadColour(in, s.Lists, dst[0]);
        dst += 2;
        if (dst == s.AreaEnd) {
          if (TakeArea(s)) return 0;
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
      if (!ReadLength(in, pairs)) return in.Error;
    }
    std::uint32_t distance = code.Position != PiBack2Or4 ? s.Distances[code.Position]
                             : dst[-1] == dst[-2]         ? 2
                                                          : 4;
    // Split at the area's end; the source moves back with the write position.
    for (;;) {
      std::uint64_t room = static_cast<std::uint64_t>(s.AreaEnd - dst) / 2;
      std::uint32_t n = static_cast<std::uint32_t>(pairs < room ? pairs : room);
      if (dst + 2 * n <= s.WideEnd) {
        CopyBackWide(dst, distance, 2 * n);
      } else {
        CopyBack(dst, distance, 2 * n);
      }
      dst += 2 * n;
      pairs -= n;
      if (dst == s.AreaEnd) {
        if (TakeArea(s)) return 0;
        dst = s.AreaStart;
      }
      if (pairs == 0) break;
    }
  }
}
