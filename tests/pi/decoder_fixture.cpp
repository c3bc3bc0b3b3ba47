/*
 * Gives decoder tests a machine on the test host, a mapped work buffer, a scratch folder and two
 * builders of hand-made Pi files. SetUp maps memory at Segment before a test runs; the test then
 * writes a file and passes its path to Decode, where CollectLines gathers the colours, or to Load,
 * which draws on the machine's page. Both work in the memory behind Segment, so a test that needs
 * another buffer size calls MapWork before them.
 */
#include "pi/decoder_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "machine/dos.h"
#include "machine/machine.h"

namespace {

// Takes up to four lines and counts LinesLeft down itself, returning true once none is left. For
// height 5 the first call takes four lines and returns false, the second takes one and returns
// true.
bool CollectLines(CodecWorkArea& area, void* context) {
  auto& decoded = *static_cast<DecodedLines*>(context);
  ++decoded.Groups;
  const std::uint8_t* line = area.PixelBuffer + area.AreaStart;
  for (int r = 0; r < 4 && area.LinesLeft > 0; ++r, line += area.Width) {
    // The colour sits in the upper four bits of a pixel byte: B0h gives 11.
    for (int i = 0; i < area.Width; ++i) decoded.Pixels.push_back(static_cast<std::uint8_t>(line[i] >> 4));
    --area.LinesLeft;
  }
  return area.LinesLeft == 0;
}

}  // namespace

void DecoderTest::SetUp() {
  MachineReset(&Host);
  MapWork(40000);
  std::string pattern = (std::filesystem::temp_directory_path() / "pxavu-decoder-XXXXXX").string();
  // mkdtemp writes the final name into pattern. Folder is set only after it succeeds, so TearDown
  // removes nothing otherwise.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  Folder = pattern;
}

void DecoderTest::TearDown() {
  MapMemory(0, nullptr, 0);
  std::error_code ignored;
  if (!Folder.empty()) std::filesystem::remove_all(Folder, ignored);
}

constexpr std::size_t GuardBytes = 4096;

void DecoderTest::MapWork(std::uint32_t paragraphs) {
  Paragraphs = static_cast<std::uint16_t>(paragraphs);
  Memory.assign(static_cast<std::size_t>(paragraphs) * 16 + GuardBytes, 0xCC);
  MapMemory(Segment, Memory.data(), paragraphs * 16);
}

bool DecoderTest::GuardIntact() const {
  return std::all_of(Memory.end() - GuardBytes, Memory.end(), [](std::uint8_t b) { return b == 0xCC; });
}

std::string DecoderTest::WriteFile(std::string_view name, const std::vector<std::uint8_t>& bytes) {
  std::string path = Folder + "/" + std::string(name);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

DecodedLines DecoderTest::Decode(const std::string& path, std::uint16_t paragraphs) {
  DecodedLines decoded;
  PiOutput output{CollectLines, &decoded};
  decoded.Result = PiDecode(path, Segment, paragraphs, 0, 0, 100, 0, output);
  decoded.Width = CodecArea(Segment).Width;
  return decoded;
}

std::int16_t DecoderTest::Load(const std::string& path, std::int16_t x, std::int16_t y, std::uint8_t brightness,
                               std::uint8_t options, std::uint16_t paragraphs) {
  return PiLoad(path, Segment, paragraphs, x, y, brightness, options);
}

void DecoderTest::FillPage(int colour) {
  GraphicsPageMemory& page = Machine().Pages[Machine().DrawPage];
  // Bit p of colour fills plane p: colour 9 is 1001b, so planes 0 and 3 get FFh, planes 1 and 2
  // get 00h.
  for (int plane = 0; plane < PlaneCount; ++plane)
    std::memset(page.Planes[plane], (colour >> plane) & 1 ? 0xFF : 0x00, PlaneBytes);
}

std::vector<std::uint8_t> DecoderTest::MachinePalette() const {
  const auto& palette = Machine().Palette;
  return std::vector<std::uint8_t>(&palette[0][0], &palette[0][0] + 48);
}

std::vector<std::uint8_t> SpelledPicture(std::uint16_t width, std::uint16_t height, int (*colourAt)(int x, int y),
                                         std::vector<std::uint8_t>& expected, PiTestHeader header) {
  header.Width = width;
  header.Height = height;
  expected.clear();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) expected.push_back(static_cast<std::uint8_t>(colourAt(x, y)));
  // The opening pair is the first pair; it is copied from two lines up
  // (where the history holds it whatever the width's parity), and the rest
  // is one colour run on the same position.
  PiTestStream stream = NewPiTestStream();
  PutOpeningPair(stream, expected[0], expected[1]);
  PutPositionCode(stream, 2);
  PutLengthCode(stream, 1);
  // A run holds whole pairs, at least one: a 9 x 3 picture leaves 25 colours, padded with a 0 to
  // 26.
  std::vector<int> colours(expected.begin() + 2, expected.end());
  while (colours.size() % 2 != 0 || colours.size() < 2) colours.push_back(0);
  PutColourRun(stream, 2, colours);
  return PiTestFile(header, stream);
}

std::vector<std::uint8_t> PairPicture(const PiTestHeader& header, int first, int second) {
  PiTestStream stream = NewPiTestStream();
  PutOpeningPair(stream, first, second);
  PutPositionCode(stream, 2);
  // Far more pairs than the tests' pictures hold, so the header's size alone decides where the
  // copy ends.
  PutLengthCode(stream, 0x7FFFFFFF);
  return PiTestFile(header, stream);
}
