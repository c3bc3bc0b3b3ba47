// What the decoder's and picture output's tests share: a machine on the test
// host (captured output, counted file calls, a read that can be made to
// fail), a work buffer, files written into a temporary folder, and a decoder
// output that collects the colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pi/pi_decoder.h"
#include "pi/pi_test_streams.h"
#include "support/test_host.h"


// A decoded picture: colours 0..15, line after line.
struct DecodedLines {
  std::int16_t Result = 0;
  std::uint16_t Width = 0;
  int Groups = 0;  // four-line areas handed over
  std::vector<std::uint8_t> Pixels;
};

class DecoderTest : public ::testing::Test {
 protected:
  static constexpr std::uint16_t Segment = 0x0100;

  void SetUp() override;
  void TearDown() override;

  // Maps a fresh work buffer of that size (bytes 0xCC), followed by guard
  // bytes that are not mapped.
  void MapWork(std::uint32_t paragraphs);
  // The guard bytes behind the work buffer are as MapWork left them.
  bool GuardIntact() const;
  // Writes the bytes into the test's folder; returns the path.
  std::string WriteFile(std::string_view name, const std::vector<std::uint8_t>& bytes);
  DecodedLines Decode(const std::string& path, std::uint16_t paragraphs = 40000);
  std::int16_t Load(const std::string& path, std::int16_t x = 0, std::int16_t y = 0, std::uint8_t brightness = 100,
                    std::uint8_t options = 0, std::uint16_t paragraphs = 40000);
  // Every pixel of the drawing page set to colour.
  void FillPage(int colour);
  // The palette the machine holds.
  std::vector<std::uint8_t> MachinePalette() const;

  TestHost Host;
  std::vector<std::uint8_t> Memory;
  std::uint16_t Paragraphs = 0;
  std::string Folder;
};

// A picture whose every pixel is spelled out as a colour run, colour
// colourAt(x, y); the expected colours are returned in `expected`.
std::vector<std::uint8_t> SpelledPicture(std::uint16_t width, std::uint16_t height, int (*colourAt)(int x, int y),
                                         std::vector<std::uint8_t>& expected, PiTestHeader header = {});
// A picture of the opening pair repeated: the pair, then one copy from two
// lines up to the picture's end.
std::vector<std::uint8_t> PairPicture(const PiTestHeader& header, int first, int second);
