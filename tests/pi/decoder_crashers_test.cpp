// Files that once broke the decoder (tests/data/pi_crashers) and the
// fuzzer's seeds, loaded the way the fuzzer loads them: every one is decoded
// or refused, with the file closed and nothing written past the work buffer
// (the sanitizer build also checks every read).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pi/decoder_fixture.h"
#include "pi/pi_format.h"
#include "pi/picture_output.h"

namespace {

bool CleanResult(std::int16_t result) {
  return (result >= 0 && result <= 255) || result == PiNotPi || result == PiNotSixteenColour || result == PiBadSize ||
         result == PiHeaderTooLong;
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class DecoderCrashers : public DecoderTest {
 protected:
  // Loads at the fuzzer's work sizes, then draws strips; returns the results.
  std::vector<std::int16_t> LoadEveryWay(const std::string& path) {
    struct Run {
      std::uint16_t Paragraphs;
      std::uint8_t Options;
    };
    std::vector<std::int16_t> results;
    for (Run run : {Run{40000, 0x0D}, Run{4096, 0x00}, Run{530, 0x01}}) {
      MapWork(run.Paragraphs);
      int opens = Host.Opens, closes = Host.Closes;
      results.push_back(Load(path, -1, -1, 100, run.Options, run.Paragraphs));
      DrawRowStrip(3, 5, 0, 384);
      DrawColumnStrip(41, 7, 624, 0);
      PiSetBrightness(50);
      EXPECT_EQ(Host.Opens - opens, Host.Closes - closes) << path;
      EXPECT_TRUE(GuardIntact()) << path << " at " << run.Paragraphs;
    }
    return results;
  }
};

TEST_F(DecoderCrashers, EveryFileIsDecodedOrRefused) {
  std::filesystem::path source(PXAVU_SOURCE_DIR);
  for (const auto& file : FilesIn(source / "tests/data/pi_crashers")) {
    for (std::int16_t result : LoadEveryWay(file.string())) EXPECT_TRUE(CleanResult(result)) << file << ": " << result;
  }
  // The seeds are whole pictures: each decodes.
  std::vector<std::filesystem::path> seeds = FilesIn(source / "fuzz/seeds/pi");
  ASSERT_FALSE(seeds.empty());
  for (const auto& file : seeds) {
    PiHeader header;
    std::vector<std::uint8_t> bytes = Bytes(file);
    ASSERT_EQ(PiReadHeader(bytes.data(), bytes.size(), header), PiOk) << file;
    for (std::int16_t result : LoadEveryWay(file.string())) EXPECT_EQ(result, 0) << file;
  }
}

TEST_F(DecoderCrashers, TheLargestSizesAHeaderCanDeclare) {
  struct Case {
    std::uint16_t Width, Height;
  };
  // Tall enough to wrap the screen line many times over, wide enough to be
  // drawn directly with too little store, and the narrowest and widest.
  for (Case c : {Case{8, 65535}, Case{1280, 3001}, Case{1280, 1}, Case{9, 1}}) {
    PiTestHeader header;
    header.Width = c.Width;
    header.Height = c.Height;
    header.Extension = PiTestPositionRecord(0xFFF0, 0xFFFF);  // far off the screen
    std::string path = WriteFile("large.pi", PairPicture(header, 1, 14));
    for (std::int16_t result : LoadEveryWay(path)) EXPECT_EQ(result, 0) << c.Width << "x" << c.Height;
  }
}

}  // namespace
