// What the encoder's tests share: generated pictures, a machine on a test
// host with a mapped work buffer, a temporary folder, and the codec driven
// from memory (a line source and a decoder output over pixel vectors).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/tool/tool_host.h"

struct Picture {
  std::uint16_t Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;  // colours 0..15, line after line
  std::uint8_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

using PaletteBytes = std::array<std::uint8_t, 48>;

// Generated pictures, named for what they exercise.
Picture FlatPicture(int width, int height, std::uint8_t colour);
Picture NoisePicture(int width, int height, unsigned seed, int colours = 16);
Picture StripesPicture(int width, int height, int stripe);
Picture DitheredGradient(int width, int height);
Picture PictureFromRows(const std::vector<std::vector<std::uint8_t>>& rows);
PaletteBytes TestPalette(unsigned seed);

// A decoded picture with what the decoder kept of the header.
struct DecodedPicture {
  std::int16_t Result = 0;
  Picture Image;
  PaletteBytes Palette{};
  std::int16_t X = 0, Y = 0;
};

// A ToolHost that keeps what the program writes to standard output and the
// size of every file write.
class CapturingHost : public ToolHost {
 public:
  bool WriteStdout(std::string_view utf8) override {
    Stdout.append(utf8);
    return true;
  }
  std::uint16_t FileWrite(int hostHandle, const void* buffer, std::uint16_t count,
                          std::uint16_t& done) override {
    Writes.push_back(count);
    return ToolHost::FileWrite(hostHandle, buffer, count, done);
  }
  std::string Stdout;
  std::vector<std::uint16_t> Writes;
};

class EncoderTest : public ::testing::Test {
 protected:
  static constexpr std::uint16_t Segment = 0x0100;
  static constexpr std::uint16_t Paragraphs = 40000;

  void SetUp() override;
  void TearDown() override;

  // A file in the test's folder (host path, also a DOS path the host maps back).
  std::string PathOf(std::string_view name) const;
  std::int16_t Encode(const Picture& picture, const std::string& path, std::int16_t x = 0, std::int16_t y = 0,
                      std::uint8_t options = 0, const PaletteBytes& palette = PaletteBytes{},
                      std::string_view comment = {});
  // Decodes with the position taken from the file (x = y = -1).
  DecodedPicture Decode(const std::string& path);
  std::vector<std::uint8_t> FileBytes(const std::string& path) const;
  bool FileExists(const std::string& path) const;
  // Draws the picture on the drawing page at (x, y), lines past 399 wrapping to the top.
  void DrawOnPage(const Picture& picture, int x, int y);

  CapturingHost Host;
  std::vector<std::uint8_t> Memory;
  std::string Folder;
};

// The bytes of a stream of '0'/'1' characters (spaces ignored) followed by the
// encoder's ending: 32 zero bits, complete bytes only.
std::vector<std::uint8_t> StreamWithEnding(std::string_view bits);
