// The bit reader's refill from ReadBuffer and from the file.
#include <cstring>

#include "machine/dos.h"
#include "pi/pi_bits.h"

// Moves file bytes into ReadBuffer and from there into the bit register, refilling when the buffer
// is used up; a failed read leaves the reader's position as it was.
std::uint16_t PiFillReadBuffer(PiBitReader& in) {
  std::uint16_t done = 0;
  std::uint16_t error = DosRead(in.Handle, in.Start, in.Size, done);
  if (error != DosOk) return error;
  if (done < in.Size) std::memset(in.Start + done, 0, in.Size - done);
  in.BufferStart += in.Size;
  in.Next = in.Start;
  in.End = in.Start + in.Size;
  return DosOk;
}

bool PiTakeBytes(PiBitReader& in, int n) {
  while (in.Count < n) {
    if (in.Next == in.End) {
      in.Error = PiFillReadBuffer(in);
      if (in.Error != DosOk) return false;
    }
    // With 56 bits unread the eight-byte take would add nothing and the loop would never end, so a
    // request for 57 gets its last byte singly.
    if (in.End - in.Next >= 8 && in.Count < 56) {
      PiTakeEightBytes(in);
    } else {
      in.Bits |= static_cast<std::uint64_t>(*in.Next++) << (56 - in.Count);
      in.Count += 8;
    }
  }
  return true;
}
