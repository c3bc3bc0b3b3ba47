// The encoder's bit writer: pending byte, OutputBuffer, writes to the file.
#include "machine/dos.h"
#include "pi/pi_encoder_area.h"

// The state is passed by value so that the writer's callers can keep theirs
// in registers.
std::uint8_t* WriteOutput(std::uint16_t handle, std::uint8_t* start, std::uint8_t* next) {
  auto count = static_cast<std::uint16_t>(next - start);
  std::uint16_t done = 0;
  std::uint16_t error = DosWrite(handle, start, count, done);
  if (error == DosOk && done != count) error = DosDiskFull;
  if (error != DosOk) throw PiWriteFailure{error};
  return start;
}

void StartBits(BitWriter& bits, std::uint8_t* start, std::uint8_t* next, std::uint8_t* end,
               std::uint16_t handle) {
  bits = BitWriter{start, next, end, handle, 0, 8};
}

// 32 zero bits, then every complete byte; the bits of an incomplete last byte
// stay unwritten.
void EndStream(BitWriter& bits) {
  for (int i = 0; i < 4; ++i) PutCode(bits, 0, 8);
  if (bits.Next != bits.Start) bits.Next = WriteOutput(bits.Handle, bits.Start, bits.Next);
}
