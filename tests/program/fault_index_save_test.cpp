// A menu page whose save fails (a write error, or a short write as on a full
// disk): the page is still shown, no incomplete file is left to be taken for
// the page later, and the page is composed again when it is next needed.
#include <vector>

#include "fault_fixture.h"

using namespace faulttest;

namespace {

using FaultIndexSave = FaultTest;

struct WriteFault {
  const char* What;
  bool Short;
};
constexpr WriteFault WriteFaults[] = {{"the write fails", false}, {"the write is short", true}};

std::vector<std::uint8_t> Pixels(const std::string& snapshot) {
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  EXPECT_TRUE(ReadSnapshot(snapshot, rgb, width, height)) << snapshot;
  return rgb;
}

TEST_F(FaultIndexSave, ThePageIsShownNoFileIsLeftAndTheNextRunComposesItAgain) {
  for (const WriteFault& fault : WriteFaults) {
    SCOPED_TRACE(fault.What);
    ProgramRun run;
    MakeCollection(run, 3);
    run.Script = SnapAndQuit;
    run.FailWrite = 1;  // the page's save is the program's first file write
    run.ShortWrite = fault.Short;

    ASSERT_EQ(RunProgram(run, "cats.lst"), 0);
    EXPECT_FALSE(CollectionFileExists(run, "cats.lst0.pi"));
    ASSERT_EQ(run.Snapshots.size(), 1u);
    for (int cell = 0; cell < 3; ++cell) EXPECT_EQ(CellColour(run.Snapshots[0], cell), ItemColour(cell)) << cell;
    EXPECT_EQ(CellColour(run.Snapshots[0], 3), BackgroundAtCell(3));
    std::vector<std::uint8_t> shown = Pixels(run.Snapshots[0]);

    run.FailWrite = 0;
    run.ShortWrite = false;
    ASSERT_EQ(RunProgram(run, "cats.lst"), 0);
    std::string page = ReadCollectionFile(run, "cats.lst0.pi");
    ASSERT_GT(page.size(), 75u);
    EXPECT_EQ(page.substr(0, 12), std::string("PiPXA INDEX\x1a"));
    ASSERT_EQ(run.Snapshots.size(), 1u);
    EXPECT_EQ(Pixels(run.Snapshots[0]), shown);
  }
}

TEST_F(FaultIndexSave, ThePageIsComposedAgainWhenTheSameRunComesBackToIt) {
  for (const WriteFault& fault : WriteFaults) {
    SCOPED_TRACE(fault.What);
    ProgramRun run;
    MakeCollection(run, 23);
    run.Script =
        "wait 150\nmove 100 10\nwait 5\nsnap first.png\n"
        "type pf2\nwait 150\ntype pf1\nwait 150\nsnap again.png\ntype pf5\nwait 100\n";
    run.FailWrite = 1;
    run.ShortWrite = fault.Short;

    ASSERT_EQ(RunProgram(run, "cats.lst"), 0);
    // Page 1 saved on the way; page 0, whose first save failed, on the way back.
    EXPECT_TRUE(CollectionFileExists(run, "cats.lst1.pi"));
    std::string page = ReadCollectionFile(run, "cats.lst0.pi");
    ASSERT_GT(page.size(), 75u);
    EXPECT_EQ(page.substr(0, 12), std::string("PiPXA INDEX\x1a"));
    ASSERT_EQ(run.Snapshots.size(), 2u);
    EXPECT_EQ(Pixels(run.Snapshots[0]), Pixels(run.Snapshots[1]));
    EXPECT_EQ(CellColour(run.Snapshots[1], 19), ItemColour(19));
  }
}

}  // namespace
