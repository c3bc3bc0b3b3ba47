// The encoder's bit writer: pending byte, OutputBuffer, writes to the file.
#include "machine/dos.h"
#include "pi/pi_encoder_area.h"

// Writes OutputBuffer from its start up to the output position.
void WriteOutput(BitWriter& bits) {
  auto count = static_cast<std::uint16_t>(bits.Next - bits.Start);
  std::uint16_t done = 0;
  std::uint16_t error = DosWrite(bits.Handle, bits.Start, count, done);
  if (error == DosOk && done != count) error = DosDiskFull;
  if (error != DosOk) throw PiWriteFailure{error};
  bits.Next = bits.Start;
}

void StartBits(BitWriter& bits, std::uint8_t* start, std::uint8_t* next, std::uint8_t* end,
               std::uint16_t handle) {
  bits = BitWriter{start, next, end, handle, 0, 8};
}

// 32 zero bits, then every complete byte; the bits of an incomplete last byte
// stay unwritten.
void EndStream(BitWriter& bits) {
  for (int i = 0; i < 4; ++i) PutCode(bits, 0, 8);
  if (bits.Next != bits.Start) WriteOutput(bits);
}
