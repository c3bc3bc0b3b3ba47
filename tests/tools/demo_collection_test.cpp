// The demo collection as a new user meets it: drawn by mkdemo, every picture
// it names decodes, its list file fits the catalogue's limits, and the tour
// over it ends with exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/data_area.h"
#include "catalogue/catalogue.h"
#include "host/tool/tool_host.h"
#include "machine/shown_colour.h"
#include "pi/pi_decoder.h"
#include "support/program_run.h"

namespace {

const std::string BinaryDir = PXAVU_BINARY_DIR;
const std::string SourceDir = PXAVU_SOURCE_DIR;

int RunCommand(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DemoCollection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunCommand(BinaryDir + "/mkdemo " + run.Folder + " >/dev/null"), 0);
  }
  ProgramRun run;
};

// Counts what the headless run decoded: a memory output that only counts lines.
bool Decodes(const std::string& path) {
  PiOutput output{[](CodecWorkArea& area, void*) {
                    area.LinesLeft = area.LinesLeft > 4 ? area.LinesLeft - 4 : 0;
                    return area.LinesLeft == 0;
                  },
                  nullptr};
  return PiDecode(path, WorkBuffer, WorkBufferParagraphs, 0, 0, 100, 0, output) == 0;
}

// The top-left 640x400 of a picture of the collection as the screen shows it
// at full brightness: each pixel its palette entry's bytes.
struct ShownPicture {
  std::vector<std::uint8_t> Rgb = std::vector<std::uint8_t>(640 * 400 * 3, 0);
  int Line = 0;
};

bool DecodeShown(const std::string& hostPath, ShownPicture& shown) {
  PiOutput output{[](CodecWorkArea& area, void* context) {
                    auto& picture = *static_cast<ShownPicture*>(context);
                    for (int row = 0; row < 4 && area.LinesLeft > 0; ++row, --area.LinesLeft, ++picture.Line) {
                      const std::uint8_t* line = area.PixelBuffer + area.AreaStart + row * area.Width;
                      for (int x = 0; x < 640 && x < area.Width && picture.Line < 400; ++x) {
                        const std::uint8_t* entry = area.Palette + (line[x] >> 4) * 3;
                        for (int c = 0; c < 3; ++c)
                          picture.Rgb[(picture.Line * 640 + x) * 3 + c] = ShownComponent(entry[c]);
                      }
                    }
                    return area.LinesLeft == 0;
                  },
                  &shown};
  std::uint16_t segment = StartToolMachine();
  return PiDecode(DosPathOf(hostPath), segment, 40000, 0, 0, 100, 0, output) == 0;
}

// Pixels of lines first..last that differ between a snapshot and a picture.
int DifferentPixels(const std::vector<std::uint8_t>& snapshot, const ShownPicture& picture, int first, int last) {
  int different = 0;
  for (int i = first * 640; i < (last + 1) * 640; ++i) {
    different += !std::equal(snapshot.begin() + i * 3, snapshot.begin() + i * 3 + 3, picture.Rgb.begin() + i * 3);
  }
  return different;
}

TEST_F(DemoCollection, EveryNamedPictureDecodesAndEveryEntryFits) {
  run.Script = "wait 400\ntype pf2\nwait 100\ntype pf5\nwait 20\n";
  ASSERT_EQ(RunProgram(run, "pxavu.lst"), 0);
  ASSERT_GT(LastItem - FirstMenuItem + 1, 20) << "the demo spans two menu pages";

  // The list file's lines were stored whole: nothing was cut.
  std::string list = ReadCollectionFile(run, "pxavu.lst");
  for (int i = 0; i <= LastItem; ++i) {
    std::string line(ItemNames[i].View());
    if (!ItemTitles[i].Empty()) {
      EXPECT_NE(list.find(std::string(ItemTitles[i].View()) + "\r\n"), std::string::npos) << line;
    }
  }

  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(run.Folder);
  std::vector<std::string> pictures = {"menu", "doc", "pxavu.lst0", "pxavu.lst1"};
  for (int i = HandlerCount; i < FirstMenuItem; ++i) {
    pictures.emplace_back(ItemNames[i].View());
    if (!ItemTitles[i].Empty()) pictures.emplace_back(ItemTitles[i].View());
  }
  int withPicture = 0;
  for (int i = FirstMenuItem; i <= LastItem; ++i) {
    std::string name(ItemNames[i].View());
    bool hasPicture = CollectionFileExists(run, name + ".pi");
    bool hasOther = CollectionFileExists(run, name + ".doc") || CollectionFileExists(run, name + ".txt");
    EXPECT_TRUE(hasPicture || hasOther) << name << " has nothing to open";
    if (hasPicture) pictures.push_back(name), ++withPicture;
  }
  EXPECT_GE(withPicture, 20);
  for (const std::string& picture : pictures) EXPECT_TRUE(Decodes(picture + ".pi")) << picture;
  std::filesystem::current_path(previous);
}

TEST_F(DemoCollection, HeadlessTourVisitsEveryFeatureAndQuits) {
  std::string snapshots = run.Folder + "/tour";
  std::string command = "cd " + run.Folder + " && COMSPEC=" + SourceDir + "/tools/dos-shell " + BinaryDir +
                        "/pxavu --trust-handlers --headless --script " + SourceDir + "/tools/demo-tour.script --snapshots " +
                        snapshots + " pxavu.lst >/dev/null";
  ASSERT_EQ(RunCommand(command), 0);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(snapshots)) count += entry.path().extension() == ".png";
  EXPECT_EQ(count, 12);

  // The snapshots of whole pictures show them fully faded in, as drawn.
  const struct {
    const char* Snapshot;
    const char* Picture;
    int FirstLine, LastLine;
  } shows[] = {
      {"01-opening.png", "galaxy.pi", 112, 399},  // below the title drawn over it
      {"01-opening.png", "title.pi", 0, 111},
      {"02-welcome.png", "welcome.pi", 0, 399},
      {"05-picture.png", "julia.pi", 0, 399},
  };
  for (const auto& show : shows) {
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadSnapshot(snapshots + "/" + show.Snapshot, rgb, width, height)) << show.Snapshot;
    ASSERT_EQ(width * height, 640 * 400) << show.Snapshot;
    ShownPicture picture;
    ASSERT_TRUE(DecodeShown(run.Folder + "/" + show.Picture, picture)) << show.Picture;
    EXPECT_EQ(DifferentPixels(rgb, picture, show.FirstLine, show.LastLine), 0) << show.Snapshot << " " << show.Picture;
  }
}

}  // namespace
