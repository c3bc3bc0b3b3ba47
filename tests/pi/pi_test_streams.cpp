/*
 * Builds Pi files for the decoder's tests: PiTestHeaderBytes lays out the header, the Put
 * functions append codes to a PiTestStream, and PiTestFile joins the two. The codes all end up in
 * PutBits, which fills each byte from its top bit down. PutColour reorders the stream's colour
 * lists as it writes, so codes must be put in the order in which they are to be decoded.
 */
#include "pi/pi_test_streams.h"

#include <algorithm>
#include <stdexcept>

std::vector<std::uint8_t> PiTestHeaderBytes(const PiTestHeader& header) {
  std::vector<std::uint8_t> bytes = {'P', 'i'};
  bytes.insert(bytes.end(), header.Comment.begin(), header.Comment.end());
  bytes.push_back(0x1A);
  bytes.insert(bytes.end(), header.Filler.begin(), header.Filler.end());
  bytes.push_back(0x00);
  bytes.push_back(header.Mode);
  bytes.push_back(header.Aspect[0]);
  bytes.push_back(header.Aspect[1]);
  bytes.push_back(header.Planes);
  // Padded and then cut, so the field is four bytes for a name of any length: "AB" gets two
  // spaces.
  std::string name = (header.MachineName + "    ").substr(0, 4);
  bytes.insert(bytes.end(), name.begin(), name.end());
  // High byte first: 640 is written as 02 80.
  auto word = [&](std::size_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
  };
  word(header.Extension.size());
  bytes.insert(bytes.end(), header.Extension.begin(), header.Extension.end());
  word(header.Width);
  word(header.Height);
  if ((header.Mode & 0x80) == 0) bytes.insert(bytes.end(), header.Palette.begin(), header.Palette.end());
  return bytes;
}

std::vector<std::uint8_t> PiTestPositionRecord(std::uint16_t x, std::uint16_t y) {
  return {0x01, static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x),
          static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y)};
}

PiTestStream NewPiTestStream() {
  PiTestStream stream;
  // List p starts at p and counts down modulo 16: list 2 is 2, 1, 0, 15, 14 and so on to 3.
  for (int p = 0; p < 16; ++p)
    for (int j = 0; j < 16; ++j) stream.Lists[p][j] = static_cast<std::uint8_t>((p - j + 16) % 16);
  return stream;
}

void PutBits(PiTestStream& stream, std::uint64_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    // A new stream has BitsInLast at 8, so its first bit opens a byte. Bytes start as 0 and only 1
    // bits are set, which leaves an unfinished last byte filled with 0.
    if (stream.BitsInLast == 8) {
      stream.Bytes.push_back(0);
      stream.BitsInLast = 0;
    }
    if ((value >> i) & 1) stream.Bytes.back() |= static_cast<std::uint8_t>(0x80 >> stream.BitsInLast);
    ++stream.BitsInLast;
  }
}

void PutBitText(PiTestStream& stream, std::string_view bits) {
  for (char c : bits) {
    if (c == '0' || c == '1') PutBits(stream, c == '1', 1);
  }
}

// Entries 0-1 take 2 bits, 2-3 take 3, 4-7 take 5 and 8-15 take 6. Entry 5 is 010 followed by 01.
void PutEntryCode(PiTestStream& stream, int entry) {
  if (entry < 2) {
    PutBitText(stream, "1");
    PutBits(stream, entry, 1);
  } else if (entry < 4) {
    PutBitText(stream, "00");
    PutBits(stream, entry - 2, 1);
  } else if (entry < 8) {
    PutBitText(stream, "010");
    PutBits(stream, entry - 4, 2);
  } else {
    PutBitText(stream, "011");
    PutBits(stream, entry - 8, 3);
  }
}

void PutPositionCode(PiTestStream& stream, int position) {
  static const char* const Codes[5] = {"00", "01", "10", "110", "111"};
  PutBitText(stream, Codes[position]);
}

// k is the place of the highest set bit: k ones, a 0, then the k bits below it. 5 pairs give k = 2
// and 110 01. The count must be at least 1, as 0 would be written like 1.
void PutLengthCode(PiTestStream& stream, std::uint64_t pairs) {
  int k = 0;
  while ((pairs >> (k + 1)) != 0) ++k;
  for (int i = 0; i < k; ++i) PutBitText(stream, "1");
  PutBitText(stream, "0");
  PutBits(stream, pairs - (std::uint64_t{1} << k), k);
}

void PutColour(PiTestStream& stream, int colour) {
  std::uint8_t* list = stream.Lists[stream.Previous];
  int entry = static_cast<int>(std::find(list, list + 16, colour) - list);
  if (entry == 16) throw std::invalid_argument("colour out of range");
  PutEntryCode(stream, entry);
  // Entries before the colour move back by one: colour 14 turns 0, 15, 14, 13 into 14, 0, 15, 13.
  std::rotate(list, list + entry, list + entry + 1);
  stream.Previous = colour;
}

void PutOpeningPair(PiTestStream& stream, int first, int second) {
  // No pixel comes before the first, so its colour is looked up in the list of colour 0.
  stream.Previous = 0;
  PutColour(stream, first);
  PutColour(stream, second);
}

void PutColourRun(PiTestStream& stream, int position, const std::vector<int>& colours) {
  if (colours.empty() || colours.size() % 2 != 0) throw std::invalid_argument("a run is whole pairs");
  PutPositionCode(stream, position);
  for (std::size_t i = 0; i < colours.size(); i += 2) {
    // A 1 announces another pair and the final 0 ends the run, so two pairs are written as
    // position, pair, 1, pair, 0.
    if (i > 0) PutBitText(stream, "1");
    PutColour(stream, colours[i]);
    PutColour(stream, colours[i + 1]);
  }
  PutBitText(stream, "0");
}

std::vector<std::uint8_t> PiTestFile(const PiTestHeader& header, const PiTestStream& stream) {
  std::vector<std::uint8_t> bytes = PiTestHeaderBytes(header);
  bytes.insert(bytes.end(), stream.Bytes.begin(), stream.Bytes.end());
  return bytes;
}
