// The decoder's bit reader: bits from ReadBuffer, most significant first,
// refilling ReadBuffer from the file whenever it has been read to its end.
// After the end of the file it reads zero bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

struct PiBitReader {
  std::uint64_t Bits = 0;  // unread bits, from the top; below Count they are 0 or the next bits
  int Count = 0;           // number of unread bits in Bits
  const std::uint8_t* Next = nullptr;  // next byte of ReadBuffer
  const std::uint8_t* End = nullptr;   // end of ReadBuffer
  std::uint8_t* Start = nullptr;       // ReadBuffer
  std::uint16_t Size = 0;              // ReadSize
  std::uint16_t Handle = 0;            // the open file
  std::uint16_t Error = 0;             // DOS error of a failed refill
  std::uint32_t BufferStart = 0;       // file offset of ReadBuffer's first byte
};

// The file bytes the reader has used so far (header included), a partly used
// byte counted whole. Past the end of the file it counts the zero bytes too,
// so a result above the file's size means the decoding read past its end.
inline std::uint64_t PiBytesUsed(const PiBitReader& reader) {
  std::uint64_t taken = reader.BufferStart + static_cast<std::uint64_t>(reader.Next - reader.Start);
  return (8 * taken - static_cast<std::uint64_t>(reader.Count) + 7) / 8;
}

// Fills ReadBuffer with one read of Size bytes (zero bytes after the end of
// the file) and starts reading it from its beginning. Returns the read's DOS
// error code, 0 on success.
std::uint16_t PiFillReadBuffer(PiBitReader& reader);
// Takes bytes until at least n (1..57) bits are unread; false after a failed
// refill (the error is in Error).
bool PiTakeBytes(PiBitReader& reader, int n);

// Takes whole bytes of the next eight in ReadBuffer, which must hold them,
// until 56 or more bits are unread. The bits past the whole bytes taken are
// the next byte's, which a later take puts in the same place again.
inline void PiTakeEightBytes(PiBitReader& reader) {
  std::uint64_t eight;
  std::memcpy(&eight, reader.Next, 8);
  if constexpr (std::endian::native == std::endian::little) eight = __builtin_bswap64(eight);
  reader.Bits |= eight >> reader.Count;
  int taken = (63 - reader.Count) >> 3;
  reader.Next += taken;
  reader.Count += 8 * taken;
}

inline bool PiNeed(PiBitReader& reader, int n) { return reader.Count >= n || PiTakeBytes(reader, n); }
// The next n (1..32) bits without using them; PiNeed(n) must have succeeded.
inline std::uint32_t PiPeek(const PiBitReader& reader, int n) {
  return static_cast<std::uint32_t>(reader.Bits >> (64 - n));
}
// Uses n (0..57) bits.
inline void PiSkip(PiBitReader& reader, int n) {
  reader.Bits <<= n;
  reader.Count -= n;
}
inline std::uint32_t PiTake(PiBitReader& reader, int n) {
  std::uint32_t value = PiPeek(reader, n);
  PiSkip(reader, n);
  return value;
}
