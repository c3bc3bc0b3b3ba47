// A small picture collection in a temporary folder and a headless machine set
// up as start-up leaves it, for driving the menu pages, the menu loop and the
// button commands directly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_host.h"

namespace menutest {

// A sixteen-colour picture made in memory and saved through the encoder.
struct TestPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;  // colour indices, row after row
  std::uint8_t Palette[48] = {};
};

// Palette entries 0..7 are the eight basic colours at F0h (bit 0 blue, bit 1
// red, bit 2 green), entries 8..15 greys.
void SetBasicPalette(std::uint8_t palette[48]);
void SetPaletteEntry(std::uint8_t palette[48], int entry, int red, int green, int blue);
TestPicture MakePicture(int width, int height, const std::function<int(int x, int y)>& colourAt);
// Writes the picture as a Pi file at the DOS path; returns the codec result.
std::int16_t SavePicture(std::string_view dosPath, const TestPicture& picture, std::string_view comment = "");

// Fills a whole graphics page straight in screen memory.
void FillPage(int page, const std::function<int(int x, int y)>& colourAt);
// The label on text line 4 from column 5 as UTF-8, blanks and empty cells left out.
std::string LabelShown();
// The bytes of a host file; empty when it cannot be read.
std::string ReadHostFile(const std::string& path);
bool HostFileExists(const std::string& path);
void WriteHostFile(const std::string& path, std::string_view bytes);

// The menu background used by the tests: its top 80 lines a pattern of
// colours 0..7, the cells below another; basic palette.
TestPicture MenuBackground();
inline int BackgroundColour(int x, int y) { return y < 80 ? (x / 16) % 8 : (x / 3 + y / 7) % 8; }

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs body under the script; returns the program's exit code, or -1 when
  // body returned by itself.
  int Run(std::string_view script, const std::function<void()>& body);
  // Fills the Catalogue: `handlers` handler entries, `openings` opening
  // pictures, then `items` menu items named "itemNN" with titles "Title NN".
  void MakeCatalogue(int items, int handlers = 0, int openings = 0);
  // A menu item's solid picture of one colour index, in the basic palette.
  void SaveSolidItem(int index, int colour);
  void SaveBackground();

  TestHost TheHost;
  std::string Folder;  // the collection, also the current directory
  std::vector<std::uint8_t> Memory;

 private:
  std::string oldDirectory_;
};

}  // namespace menutest
