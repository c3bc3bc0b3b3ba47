// The encoder's bit writer: pending bits, OutputBuffer, writes to the file.
#include "machine/dos.h"
#include "pi/pi_encoder_area.h"

std::uint8_t* WriteOutput(std::uint16_t handle, std::uint8_t* start, std::uint8_t* next) {
  auto count = static_cast<std::uint16_t>(next - start);
  std::uint16_t done = 0;
  std::uint16_t error = DosWrite(handle, start, count, done);
  if (error == DosOk && done != count) error = DosDiskFull;
  if (error != DosOk) throw PiWriteFailure{error};
  return start;
}

BitWriter StoreBytesToEnd(BitWriter bits) {
  for (; bits.Count >= 8; bits.Count -= 8) {
    *bits.Next++ = static_cast<std::uint8_t>(bits.Pending >> (bits.Count - 8));
    if (bits.Next == bits.End) bits.Next = WriteOutput(bits.Handle, bits.Start, bits.Next);
  }
  return bits;
}

void StartBits(BitWriter& bits, std::uint8_t* start, std::uint8_t* next, std::uint8_t* end,
               std::uint16_t handle) {
  bits = BitWriter{start, next, end, handle, 0, 0};
}

// 32 zero bits, then every complete byte; the bits of an incomplete last byte
// stay unwritten.
void EndStream(BitWriter& bits) {
  PutCode(bits, 0, 16);
  PutCode(bits, 0, 16);
  if (bits.Next != bits.Start) bits.Next = WriteOutput(bits.Handle, bits.Start, bits.Next);
}
