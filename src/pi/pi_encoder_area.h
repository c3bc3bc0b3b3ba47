// The encoder's work area over the lent work buffer, and the procedures its
// files share: reading four-line areas, the search, the codes, the bit writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pi/pi_encoder.h"
#include "pi/pi_format.h"

#pragma pack(push, 1)
struct FarAddress {
  std::uint16_t Offset;
  std::uint16_t Segment;
};

// The fixed part of the work area; PlaneLine, PixelWindow and OutputBuffer
// follow it, each sized by Width.
struct SaveWorkArea {
  std::uint8_t ColourLists[256];
  std::int16_t X;
  std::int16_t Y;
  std::uint16_t Width;
  std::uint16_t LinesLeft;
  std::uint8_t SaveState;
  std::uint8_t SaveOptions;
  std::uint16_t ScreenLine;
  std::uint16_t Sources[4];  // distances of positions 1, 3, 4 and 2
  std::uint16_t AreaPairs;
  std::uint16_t FileHandle;
  std::uint16_t AreaStart;
  std::uint16_t AreaEnd;
  std::uint16_t OutputEnd;  // offset in the work buffer; 0 stands for the full 64 KB
  std::uint32_t RunLength;
  std::int16_t PreviousPosition;
  std::uint16_t CandidateRun[5];
  FarAddress PaletteAddress;  // 0:0 when the bytes lie outside mapped memory
  FarAddress CommentAddress;
  std::int16_t Position0Source;
  std::uint8_t GetRequest[14];
};
#pragma pack(pop)

static_assert(offsetof(SaveWorkArea, RunLength) == 286);
static_assert(offsetof(SaveWorkArea, GetRequest) == 312);
static_assert(sizeof(SaveWorkArea) == 326);

enum SaveStateBit : std::uint8_t {
  SaveLastLineRead = 0x01,
};

inline constexpr std::uint32_t PlaneLineOffset = sizeof(SaveWorkArea);
inline constexpr std::uint32_t MaxHeaderSize = 326;  // 255 comment bytes, Extension, Palette
inline constexpr std::uint32_t FirstPartSize = 65536;

inline constexpr std::uint32_t PlaneRowBytes(std::uint32_t width) { return (width + 7) / 8; }
inline constexpr std::uint32_t PixelWindowOffset(std::uint32_t width) {
  return PlaneLineOffset + 4 * PlaneRowBytes(width);
}
inline constexpr std::uint32_t OutputBufferOffset(std::uint32_t width) {
  return PixelWindowOffset(width) + 6 * width;
}

// Raised by the bit writer when a write to the file fails; PiEncode catches
// it, closes the file (which the host then drops) and returns Code.
struct PiWriteFailure {
  std::uint16_t Code;
};

// Codes go in most significant bit first behind the pending bits; every full
// byte goes to OutputBuffer, which is written to the file whenever it is
// full. Between codes fewer than 8 bits are pending: the incomplete byte.
struct BitWriter {
  std::uint8_t* Start;
  std::uint8_t* Next;
  std::uint8_t* End;
  std::uint16_t Handle;
  std::uint32_t Pending;  // Count bits, in the low bits
  unsigned Count;
};

// One save in progress.
struct EncoderRun {
  SaveWorkArea* Area;
  std::uint8_t* Window;  // PixelWindow
  const PiLineSource* Source;
  std::uint16_t Height;
  std::uint32_t Filled;       // end of the lines read into the four-line area
  std::uint32_t Current;      // window index of the pair being coded
  std::uint32_t Distance[5];  // distance back of positions 0-4 (0: this run's)
  BitWriter Bits;
};

// pi_encoder_window.cpp
void ReadArea(EncoderRun& run);
void FillHistoryWithPair(EncoderRun& run, std::uint8_t first, std::uint8_t second);
// pi_encoder_search.cpp: the position of the longest run at the current pair
// (its length in RunLength, Current moved past it), or -1 when none matches.
int SearchRun(EncoderRun& run);
// pi_encoder_codes.cpp
void ResetColourLists(SaveWorkArea& area);
void WriteColour(EncoderRun& run, std::uint8_t previous, std::uint8_t colour);
void WriteLength(BitWriter& bits, std::uint32_t pairs);
// pi_encoder_colour_run.cpp
void ColourRun(EncoderRun& run);
// pi_encoder_bits.cpp
void StartBits(BitWriter& bits, std::uint8_t* start, std::uint8_t* next, std::uint8_t* end,
               std::uint16_t handle);
// Writes OutputBuffer up to next; returns the new output position (start).
// Takes values, not the writer, so that callers can keep theirs in registers.
std::uint8_t* WriteOutput(std::uint16_t handle, std::uint8_t* start, std::uint8_t* next);
// Stores the full pending bytes one by one, writing OutputBuffer at OutputEnd.
BitWriter StoreBytesToEnd(BitWriter bits);
void EndStream(BitWriter& bits);
// pi_encoder_header.cpp: the header's bytes; returns their count.
std::uint32_t WriteHeader(std::uint8_t* out, const SaveWorkArea& area, std::uint16_t height,
                          const std::uint8_t palette[48], const char* comment, std::size_t commentLength);

// Appends a code of up to 24 bits and stores the bytes it completes: four
// bytes at once (only the full ones count) while OutputBuffer has room for
// them, else one by one up to OutputEnd.
inline void PutCode(BitWriter& bits, std::uint32_t code, unsigned count) {
  bits.Pending = bits.Pending << count | code;  // at most 7 + 24 bits
  bits.Count += count;
  if (bits.End - bits.Next >= 4) {
    std::uint32_t top = bits.Pending << (32 - bits.Count);
    std::uint8_t bytes[4] = {static_cast<std::uint8_t>(top >> 24), static_cast<std::uint8_t>(top >> 16),
                             static_cast<std::uint8_t>(top >> 8), static_cast<std::uint8_t>(top)};
    std::memcpy(bits.Next, bytes, 4);
    bits.Next += bits.Count / 8;
    bits.Count %= 8;
  } else {
    bits = StoreBytesToEnd(bits);
  }
  bits.Pending &= (1u << bits.Count) - 1;
}
inline void PutCode(BitWriter& bits, PiCode code) { PutCode(bits, code.Bits, code.Count); }

// True while pairs remain; reads the next area when this one is used up.
inline bool NextPair(EncoderRun& run) {
  if (run.Current < run.Filled) return true;
  if (run.Area->SaveState & SaveLastLineRead) return false;
  ReadArea(run);
  return true;
}

// P's position code and the length code of RunLength (one code when the
// length is short), after `zeroBits` 0-bits; PreviousPosition := P.
inline void WriteRun(EncoderRun& run, int position, unsigned zeroBits = 0) {
  std::uint32_t pairs = run.Area->RunLength;
  PiCode where = PiPositionCodes[position];
  if (pairs < 16) {
    PiCode length = PiLengthCodes[pairs];
    PutCode(run.Bits, static_cast<std::uint32_t>(where.Bits) << length.Count | length.Bits,
            zeroBits + where.Count + length.Count);
  } else {
    PutCode(run.Bits, where.Bits, zeroBits + where.Count);
    WriteLength(run.Bits, pairs);
  }
  run.Area->PreviousPosition = static_cast<std::int16_t>(position);
}
