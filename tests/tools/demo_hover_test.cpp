// The demo's menu pages survive the highlight: the pointer passes over
// every cell of both pages, and once it has left, each cell shows what it
// showed before (the art in the cells keeps to colours 0..7, which the
// highlight's plane 3 turns into 8..15 and back).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

int RunCommand(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Over each of the twenty cells in turn, then up onto row 0 away from the bar.
std::string HoverEveryCell() {
  std::string script;
  for (int row = 1; row <= 4; ++row)
    for (int column = 0; column < 5; ++column)
      script += "move " + std::to_string(column * 128 + 64) + " " + std::to_string(row * 80 + 40) + "\nwait 2\n";
  return script + "move 10 10\nwait 3\n";
}

// The first line at or below row 1 where two snapshots differ, or -1.
int FirstDifferentLine(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  for (int y = 80; y < 400; ++y)
    for (int x = 0; x < 640 * 3; ++x)
      if (a[y * 640 * 3 + x] != b[y * 640 * 3 + x]) return y;
  return -1;
}

TEST(DemoHover, EveryCellOfBothPagesIsUnchangedOnceThePointerLeaves) {
  ProgramRun run;
  ASSERT_EQ(RunCommand(PXAVU_BINARY_DIR "/mkdemo " + run.Folder + " >/dev/null"), 0);
  run.Script = "move 10 10\nwait 400\nsnap page0-before.png\n" + HoverEveryCell() + "snap page0-after.png\n" +
               "type pf2\nwait 30\nsnap page1-before.png\n" + HoverEveryCell() + "snap page1-after.png\n";
  RunProgram(run, "pxavu.lst");
  ASSERT_EQ(run.Snapshots.size(), 4u) << run.Stdout;
  for (int page = 0; page < 2; ++page) {
    std::vector<std::uint8_t> before, after;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadSnapshot(run.Snapshots[page * 2], before, width, height));
    ASSERT_TRUE(ReadSnapshot(run.Snapshots[page * 2 + 1], after, width, height));
    ASSERT_EQ(before.size(), 640u * 400 * 3);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(FirstDifferentLine(before, after), -1) << "page " << page;
  }
}

}  // namespace
