// Pi files made by hand for the decoder's tests: the header field by field,
// and code streams written code by code, with the colour lists modelled so
// that a test can name colours rather than list entries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PiTestHeader {
  std::string Comment;  // before the 1Ah
  std::string Filler;   // between the 1Ah and the 00h
  std::uint8_t Mode = 0;
  std::uint8_t Aspect[2] = {0, 0};
  std::uint8_t Planes = 4;
  std::string MachineName = "TEST";
  std::vector<std::uint8_t> Extension;
  std::uint16_t Width = 8, Height = 4;
  std::array<std::uint8_t, 48> Palette{};  // written unless Mode bit 7 is set
};
std::vector<std::uint8_t> PiTestHeaderBytes(const PiTestHeader& header);
// The extension bytes of a position record.
std::vector<std::uint8_t> PiTestPositionRecord(std::uint16_t x, std::uint16_t y);

// A code stream being written, with the decoder's colour lists modelled.
struct PiTestStream {
  std::vector<std::uint8_t> Bytes;
  int BitsInLast = 8;  // bits used in the last byte
  std::uint8_t Lists[16][16];
  int Previous = 0;  // colour of the pixel before the next colour code
};
PiTestStream NewPiTestStream();

// Bits given as '0' and '1' characters; spaces are ignored.
void PutBitText(PiTestStream& stream, std::string_view bits);
void PutBits(PiTestStream& stream, std::uint64_t value, int count);
// The codes, spelled from the format's bit patterns.
void PutEntryCode(PiTestStream& stream, int entry);
void PutPositionCode(PiTestStream& stream, int position);
void PutLengthCode(PiTestStream& stream, std::uint64_t pairs);

// Colour codes for colours: the entry of colour in the list of Previous,
// moved to the front as the decoder does; Previous becomes colour.
void PutColour(PiTestStream& stream, int colour);
void PutOpeningPair(PiTestStream& stream, int first, int second);
// A position code that starts a colour run, the pairs, and the run's end.
void PutColourRun(PiTestStream& stream, int position, const std::vector<int>& colours);

// The header followed by the stream's bytes (the last byte filled with 0).
std::vector<std::uint8_t> PiTestFile(const PiTestHeader& header, const PiTestStream& stream);
