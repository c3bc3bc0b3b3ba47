// The whole program on a collection of 23 menu items: the menu pages are
// composed on first need, kept beside the list file and loaded on later runs.
#include <filesystem>
#include <string>
#include <vector>

#include "base/data_area.h"
#include "machine/machine.h"
#include "menu_fixture.h"
#include "support/program_run.h"

using namespace menutest;

namespace {

// Shows page 0, snaps it, turns to page 1 and quits.
constexpr const char* TurnAndQuit =
    "wait 150\nmove 200 300\nwait 5\nsnap menu.png\ntype pf2\nwait 150\ntype pf5\nwait 100\n";

class MenuProgramTest : public MenuTest {
 protected:
  // The bytes of a picture as the encoder writes it.
  std::string PictureBytes(const TestPicture& picture) {
    EXPECT_EQ(SavePicture("scratch.pi", picture), 0);
    return ReadHostFile("scratch.pi");
  }
  void MakeCollection(ProgramRun& run) {
    std::string list = ";23 solid pictures\r\n#\r\n";
    for (int k = 0; k < 23; ++k) {
      std::string name = "item" + std::string(k < 10 ? "0" : "") + std::to_string(k);
      list += name + "\tTitle " + std::to_string(k) + "\r\n";
      WriteCollectionFile(run, name + ".pi",
                          PictureBytes(MakePicture(640, 400, [k](int, int) { return 1 + k % 7; })));
    }
    WriteCollectionFile(run, "cats.lst", list);
    WriteCollectionFile(run, "menu.pi", PictureBytes(MenuBackground()));
  }
};

std::filesystem::file_time_type WriteTime(const ProgramRun& run, const std::string& name) {
  return std::filesystem::last_write_time(run.Folder + "/" + name);
}

TEST_F(MenuProgramTest, PagesAreComposedOnFirstNeedAndLoadedOnLaterRuns) {
  ProgramRun run;
  MakeCollection(run);
  run.Script = TurnAndQuit;

  ASSERT_EQ(RunProgram(run, "cats.lst"), 0);
  for (const char* page : {"cats.lst0.pi", "cats.lst1.pi"}) {
    std::string bytes = ReadCollectionFile(run, page);
    ASSERT_GT(bytes.size(), 75u) << page;
    EXPECT_EQ(bytes.substr(0, 12), std::string("PiPXA INDEX\x1a")) << page;
  }
  EXPECT_FALSE(CollectionFileExists(run, "cats.lst2.pi"));
  // The snapshot shows the thumbnail of item 5 (colour 6, yellow) in column
  // 0 of row 2, and item 11's cell (column 1, row 3) under the pointer,
  // highlighted: its colour 5 with plane 3 set, a grey of the palette.
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  ASSERT_EQ(run.Snapshots.size(), 1u);
  ASSERT_TRUE(ReadSnapshot(run.Snapshots[0], rgb, width, height));
  auto at = [&](int x, int y) {
    return std::vector<int>(rgb.begin() + (y * width + x) * 3, rgb.begin() + (y * width + x) * 3 + 3);
  };
  // The palette bytes F0h and A0h are shown as levels 15 and 10 times 17.
  EXPECT_EQ(at(60, 180), (std::vector<int>{255, 255, 0}));
  EXPECT_EQ(at(200, 300), (std::vector<int>{170, 170, 170}));

  std::string page0 = ReadCollectionFile(run, "cats.lst0.pi");
  auto written0 = WriteTime(run, "cats.lst0.pi");
  auto written1 = WriteTime(run, "cats.lst1.pi");
  ASSERT_EQ(RunProgram(run, "cats.lst"), 0);
  EXPECT_EQ(WriteTime(run, "cats.lst0.pi"), written0);
  EXPECT_EQ(WriteTime(run, "cats.lst1.pi"), written1);

  std::filesystem::remove(run.Folder + "/cats.lst1.pi");
  ASSERT_EQ(RunProgram(run, "cats.lst"), 0);
  EXPECT_TRUE(CollectionFileExists(run, "cats.lst1.pi"));
  EXPECT_EQ(WriteTime(run, "cats.lst0.pi"), written0);
  EXPECT_EQ(ReadCollectionFile(run, "cats.lst0.pi"), page0);
}

}  // namespace
