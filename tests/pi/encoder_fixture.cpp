/*
 * Makes the pictures and palettes the encoder's tests use, and runs the encoder and decoder
 * against them in a temporary folder. Encode feeds a picture to PiEncode line by line through
 * ReadPictureLine; Decode collects PiDecode's output through TakeLines. Both work in the one
 * buffer that SetUp maps at Segment, so SetUp has to come first, and Decode copies the header
 * fields out of that buffer before another codec call can reuse it. TearDown takes the mapping and
 * the folder away again.
 */
#include "pi/encoder_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "machine/machine.h"
#include "pi/pi_decoder.h"
#include "pi/pi_encoder.h"

namespace {

void ReadPictureLine(std::uint16_t line, std::uint8_t* colours, void* context) {
  const auto& picture = *static_cast<const Picture*>(context);
  std::copy_n(picture.Pixels.begin() + static_cast<std::ptrdiff_t>(line) * picture.Width, picture.Width,
              colours);
}

// Takes up to four decoded lines (colour x 16 per byte) into the picture.
bool TakeLines(CodecWorkArea& area, void* context) {
  // Lines are appended, so the picture has to start out empty.
  auto& picture = *static_cast<Picture*>(context);
  const std::uint8_t* line = area.PixelBuffer + area.AreaStart;
  // LinesLeft also bounds the last area: a picture of 6 lines arrives as 4 and then 2. The count
  // is lowered here, and the result turns true with the last line.
  for (int r = 0; r < 4 && area.LinesLeft > 0; ++r, line += area.Width) {
    for (int i = 0; i < area.Width; ++i) picture.Pixels.push_back(static_cast<std::uint8_t>(line[i] >> 4));
    --area.LinesLeft;
  }
  return area.LinesLeft == 0;
}

}  // namespace

Picture FlatPicture(int width, int height, std::uint8_t colour) {
  Picture p{static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), {}};
  p.Pixels.assign(static_cast<std::size_t>(width) * height, colour);
  return p;
}

// The standard fixes the sequence of mt19937, so a seed gives the same picture with every library.
// The number of colours must not be 0, as it is the divisor.
Picture NoisePicture(int width, int height, unsigned seed, int colours) {
  Picture p = FlatPicture(width, height, 0);
  std::mt19937 random(seed);
  for (std::uint8_t& pixel : p.Pixels) pixel = static_cast<std::uint8_t>(random() % colours);
  return p;
}

Picture StripesPicture(int width, int height, int stripe) {
  Picture p = FlatPicture(width, height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      p.Pixels[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>(((x + y / 3) / stripe) % 16);
    }
  }
  return p;
}

// A diagonal ramp over the sixteen colours, dithered with a 4x4 ordered matrix.
Picture DitheredGradient(int width, int height) {
  static constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  Picture p = FlatPicture(width, height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int level = (x + y) * 15 * 16 / (width + height);  // 0 .. 15*16
      // The matrix decides how a level between two colours is rounded: level 24 gives colour 1
      // where the entry is below 8 and colour 2 elsewhere, half the pixels each.
      int colour = (level + Bayer[y % 4][x % 4]) / 16;
      p.Pixels[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>(colour > 15 ? 15 : colour);
    }
  }
  return p;
}

// The first row sets the width, so the rows must be equally long; an empty list throws from at(0).
Picture PictureFromRows(const std::vector<std::vector<std::uint8_t>>& rows) {
  Picture p{static_cast<std::uint16_t>(rows.at(0).size()), static_cast<std::uint16_t>(rows.size()), {}};
  for (const auto& row : rows) p.Pixels.insert(p.Pixels.end(), row.begin(), row.end());
  return p;
}

PaletteBytes TestPalette(unsigned seed) {
  PaletteBytes palette{};
  std::mt19937 random(seed);
  for (std::uint8_t& byte : palette) byte = static_cast<std::uint8_t>(random());
  return palette;
}

void EncoderTest::SetUp() {
  MachineReset(&Host);
  // Filled with a nonzero byte, so code that counts on a cleared work buffer shows up. The vector
  // must not be resized while its data is mapped.
  Memory.assign(static_cast<std::size_t>(Paragraphs) * 16, 0xCC);
  MapMemory(Segment, Memory.data(), static_cast<std::uint32_t>(Memory.size()));
  // mkdtemp overwrites the X's in place, and Folder is set after it succeeds, so TearDown can tell
  // by an empty Folder that there is nothing to remove.
  std::string pattern = std::filesystem::temp_directory_path() / "pxavu-encoder-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  Folder = pattern;
}

void EncoderTest::TearDown() {
  MapMemory(0, nullptr, 0);
  std::error_code ignored;
  if (!Folder.empty()) std::filesystem::remove_all(Folder, ignored);
}

std::string EncoderTest::PathOf(std::string_view name) const { return Folder + "/" + std::string(name); }

std::int16_t EncoderTest::Encode(const Picture& picture, const std::string& path, std::int16_t x,
                                 std::int16_t y, std::uint8_t options, const PaletteBytes& palette,
                                 std::string_view comment) {
  PiLineSource source{ReadPictureLine, const_cast<Picture*>(&picture)};
  return PiEncode(path, Segment, Paragraphs, x, y, picture.Width, picture.Height, options, palette.data(),
                  comment, source);
}

DecodedPicture EncoderTest::Decode(const std::string& path) {
  DecodedPicture decoded;
  PiOutput output{TakeLines, &decoded.Image};
  decoded.Result = PiDecode(path, Segment, Paragraphs, -1, -1, 100, 0, output);
  // Copied whatever PiDecode returned, so a test should check Result before it relies on the other
  // fields.
  const CodecWorkArea& area = CodecArea(Segment);
  decoded.Image.Width = area.Width;
  decoded.Image.Height = area.Height;
  std::copy_n(area.Palette, 48, decoded.Palette.begin());
  decoded.X = area.X;
  decoded.Y = area.Y;
  return decoded;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> EncoderTest::FileBytes(const std::string& path) const {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool EncoderTest::FileExists(const std::string& path) const { return std::filesystem::exists(path); }

void EncoderTest::DrawOnPage(const Picture& picture, int x, int y) {
  GraphicsPageMemory& page = Machine().Pages[Machine().DrawPage];
  for (int row = 0; row < picture.Height; ++row) {
    int line = (y + row) % ScreenHeight;
    for (int column = 0; column < picture.Width; ++column) {
      // The leftmost pixel of a byte is its highest bit: x = 10 is bit 5 of byte 1. Columns do not
      // wrap, so the picture must fit the line's width.
      int at = line * BytesPerLine + (x + column) / 8, bit = 7 - (x + column) % 8;
      std::uint8_t colour = picture.At(column, row);
      // Each plane takes one bit of the colour, and clears it where the colour has a 0: colour 5
      // sets planes 0 and 2 and clears 1 and 3.
      for (int plane = 0; plane < PlaneCount; ++plane) {
        page.Planes[plane][at] = static_cast<std::uint8_t>((page.Planes[plane][at] & ~(1 << bit)) |
                                                           ((colour >> plane) & 1) << bit);
      }
    }
  }
}

std::vector<std::uint8_t> StreamWithEnding(std::string_view bits) {
  std::string all;
  for (char c : bits) {
    if (c == '0' || c == '1') all += c;
  }
  all += std::string(32, '0');
  std::vector<std::uint8_t> bytes;
  // Up to seven bits left over are dropped, and they are always zeros of the ending: "101" makes
  // 35 bits and gives A0 00 00 00.
  for (std::size_t i = 0; i + 8 <= all.size(); i += 8)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(all.substr(i, 8), nullptr, 2)));
  return bytes;
}
