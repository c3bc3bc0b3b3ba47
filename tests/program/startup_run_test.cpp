// Whole headless runs through the machine set-up and the shut-down.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/data_area.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "support/program_run.h"

namespace {

// The two entries become items 0 and 1, so a run that has read this list leaves LastItem at 1. No
// test here writes pictures for them, which the message expected in the last test depends on.
constexpr const char* List = "; a small collection\r\n#\r\ncat01\tThe first cat\r\ncat02\tThe second cat\r\n";
// A snapshot at the first frame (the palette going black), then the quit key
// for the menu once it reads keys.
constexpr const char* SnapScript = "snap setup.png\ntype pf5\nwait 10000\n";

TEST(StartupRun, SetsUpTheMachineAndRestoresItOnTheWayOut) {
  ProgramRun run;
  WriteCollectionFile(run, "demo.lst", List);
  run.Script = SnapScript;
  // The leading blank is deliberate: ListPath must come out below as "demo.lst" without it.
  ASSERT_EQ(RunProgram(run, " demo.lst"), 0);
  EXPECT_EQ(run.Stdout, "") << "nothing reaches the terminal on an ordinary run";

  EXPECT_EQ(std::string(ListPath.View()), "demo.lst");
  EXPECT_EQ(LastItem, 1);
  EXPECT_EQ(std::string(ItemTitles[1].View()), "The second cat");
  EXPECT_EQ(MenuPage, 0);

  // The machine state is global and outlasts RunProgram, so it can be inspected after the program
  // has quit.
  const MachineState& m = Machine();
  EXPECT_TRUE(m.GraphicsStarted);
  EXPECT_FALSE(m.MouseStarted);
  EXPECT_FALSE(m.PointerShown);
  EXPECT_EQ(m.KeyboardMode, 0x0300);
  EXPECT_EQ(m.DrawPage, 0);
  EXPECT_EQ(m.DisplayPage, 0);
  EXPECT_FALSE(Console().TextLayerActive);

  ASSERT_EQ(run.Snapshots.size(), 1u);
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  ASSERT_TRUE(ReadSnapshot(run.Snapshots[0], rgb, width, height));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 400);
  // Folding all bytes into one flag gives a single failure instead of one for each colour byte.
  bool black = true;
  for (std::uint8_t byte : rgb) black = black && byte == 0;
  EXPECT_TRUE(black) << "the screen is black while the palette is at level 0";
}

TEST(StartupRun, TwoRunsGiveTheSameSnapshot) {
  std::string bytes[2];
  for (std::string& shot : bytes) {
    ProgramRun run;
    WriteCollectionFile(run, "demo.lst", List);
    run.Script = SnapScript;
    ASSERT_EQ(RunProgram(run, "demo.lst"), 0);
    ASSERT_EQ(run.Snapshots.size(), 1u);
    // The bytes are copied out here because each pass has its own run, which ends with the loop
    // body.
    shot = ReadCollectionFile(run, "snapshots/setup.png");
  }
  // Two missing snapshots could compare equal as empty strings, so emptiness is ruled out first.
  EXPECT_FALSE(bytes[0].empty());
  EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(StartupRun, WorkBufferIsAllTheHostGrants) {
  struct Case {
    unsigned asked;
    unsigned paragraphs;
  };
  // Requests up to the limit are granted as asked, even a single paragraph; 0x20000 (131072) is
  // cut to MaxWorkParagraphs.
  const Case cases[] = {{40000, 40000}, {1, 1}, {0x20000, MaxWorkParagraphs}, {MaxWorkParagraphs, MaxWorkParagraphs}};
  for (const Case& c : cases) {
    ProgramRun run;
    WriteCollectionFile(run, "demo.lst", List);
    run.Script = SnapScript;
    run.WorkParagraphs = c.asked;
    ASSERT_EQ(RunProgram(run, "demo.lst"), 0);
    EXPECT_EQ(WorkBuffer, WorkBufferSegment);
    EXPECT_EQ(WorkBufferParagraphs, c.paragraphs);
    // A paragraph is 16 bytes, so 40000 of them make 640000 bytes: FarPointer must accept that
    // length and return null for 640001.
    std::uint32_t bytes = c.paragraphs * 16;
    EXPECT_NE(FarPointer(WorkBuffer, 0, bytes), nullptr) << c.asked;
    EXPECT_EQ(FarPointer(WorkBuffer, 0, bytes + 1), nullptr) << c.asked;
  }
}

TEST(StartupRun, SoftScrollFollowsTheSystemByte) {
  // With false run first, the true pass cannot succeed on a value left over from the pass before.
  for (bool soft : {false, true}) {
    ProgramRun run;
    WriteCollectionFile(run, "demo.lst", List);
    run.Script = SnapScript;
    run.SoftScroll = soft;
    ASSERT_EQ(RunProgram(run, "demo.lst"), 0);
    EXPECT_EQ(SoftScroll, soft);
  }
}

// What the machine looked like when the host's hook ran.
struct HookSight {
  // Each default differs from what the test expects, so a field the hook failed to fill in shows
  // up as a failure.
  bool called = false;
  std::int16_t lastItem = -2;
  bool mouseStarted = true, graphicsStarted = true;
  std::uint16_t keyboardMode = 1;
};
HookSight Sight;

void LookAtTheMachine() {
  Sight.called = true;
  Sight.lastItem = LastItem;
  Sight.mouseStarted = Machine().MouseStarted;
  Sight.graphicsStarted = Machine().GraphicsStarted;
  Sight.keyboardMode = Machine().KeyboardMode;
}

// The exit code carried by the exception becomes RunProgram's result, 1 in the test below.
[[noreturn]] void StopLikeAHostWithoutDisplay() { throw ProgramExit{1}; }

TEST(StartupRun, HostHookComesAfterTheListAndBeforeTheMachine) {
  ProgramRun run;
  WriteCollectionFile(run, "demo.lst", List);
  run.Script = SnapScript;
  run.BeforeMachineSetUp = LookAtTheMachine;
  Sight = HookSight{};
  ASSERT_EQ(RunProgram(run, "demo.lst"), 0);
  EXPECT_TRUE(Sight.called);
  EXPECT_EQ(Sight.lastItem, 1) << "the list file is read before the hook";
  EXPECT_FALSE(Sight.mouseStarted);
  EXPECT_FALSE(Sight.graphicsStarted);
  EXPECT_EQ(Sight.keyboardMode, 0);

  // The same run is used again, so the empty snapshot list checked below also requires that
  // nothing from the first run remains in it.
  run.BeforeMachineSetUp = StopLikeAHostWithoutDisplay;
  EXPECT_EQ(RunProgram(run, "demo.lst"), 1);
  EXPECT_FALSE(Machine().MouseStarted);
  EXPECT_FALSE(Machine().GraphicsStarted);
  EXPECT_TRUE(run.Snapshots.empty());
}

TEST(StartupRun, ScriptEndsARunThatGoesOn) {
  ProgramRun run;
  WriteCollectionFile(run, "demo.lst", List);
  run.Script = "";  // used up before the first frame is over
  // Capturing has to begin before the run; GetCapturedStderr then ends it and hands back the text.
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(run, "demo.lst"), 124);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "pxavu: 2 of the 2 pictures of demo.lst are missing (pitool check says which)\nscript ended\n");
}

}  // namespace
