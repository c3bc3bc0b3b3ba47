// pitool works on host files: names are taken exactly as written, and only
// the names themselves need a Shift-JIS form, never the folders they are in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/pitool_fixture.h"

namespace {

using PitoolNames = PitoolTest;

TEST_F(PitoolNames, ANameThatDiffersOnlyInCaseIsANewFile) {
  ASSERT_TRUE(WritePngImage(PathOf("in.png"), IndexedImage(8, 2, std::vector<std::uint8_t>(16, 1), 2)));
  WriteFile(PathOf("out.pi"), {'k', 'e', 'e', 'p'});
  ASSERT_EQ(Run({"encode", PathOf("in.png"), PathOf("OUT.pi")}).ExitCode, 0);
  EXPECT_EQ(FileBytes(PathOf("out.pi")), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_TRUE(FileExists(PathOf("OUT.pi")));
  EXPECT_EQ(Run({"info", PathOf("IN.png")}).ExitCode, 1) << "no case-insensitive match for a missing name";
}

// "café" and "ü" have no Shift-JIS form; every command works in such a
// folder, by relative and by absolute names, and so does the viewer.
TEST_F(PitoolNames, AnyFolderNameWorks) {
  const std::string folder = PathOf("café ü/写真");
  std::filesystem::create_directories(folder + "/pics");
  ASSERT_TRUE(WritePngImage(folder + "/in.png", IndexedImage(8, 2, std::vector<std::uint8_t>(16, 1), 2)));
  struct Case {
    std::vector<std::string> Args;
    std::string Made;  // the file the command writes, in folder
  };
  const Case cases[] = {
      {{"encode", "in.png", "pics/one.pi"}, "pics/one.pi"},
      {{"encode", folder + "/in.png", folder + "/two.pi"}, "two.pi"},
      {{"encode", "in.png", "--outdir", "pics"}, "pics/in.pi"},
      {{"info", "pics/one.pi"}, ""},
      {{"info", folder + "/two.pi"}, ""},
      {{"decode", "pics/one.pi", "back.png"}, "back.png"},
      {{"decode", folder + "/two.pi", folder + "/back2.png"}, "back2.png"},
      {{"thumbnail", folder + "/two.pi", "small.png", "4"}, "small.png"},
      {{"catalogue", "pics"}, "pics/pxavu.lst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    ToolRun run = RunShell(PitoolCommandLine(c.Args), folder);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    if (!c.Made.empty()) {
      EXPECT_TRUE(FileExists(folder + "/" + c.Made));
    }
  }
  ToolRun refused = RunShell(PitoolCommandLine({"encode", "in.png", "café.pi"}), folder);
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_EQ(refused.Stderr, "pitool: café.pi: the name has characters with no Shift-JIS form\n");

  // The viewer shows the collection from its folder and caches its menu page there.
  std::ofstream(PathOf("tour.script")) << "wait 90\ntype pf5\nwait 20\n";
  ToolRun viewer = RunShell(ShellQuoted(std::string(PXAVU_BINARY_DIR) + "/pxavu") + " --headless --script " +
                                ShellQuoted(PathOf("tour.script")) + " pxavu.lst",
                            folder + "/pics");
  EXPECT_EQ(viewer.ExitCode, 0) << viewer.Stdout << viewer.Stderr;
  EXPECT_TRUE(FileExists(folder + "/pics/pxavu.lst0.pi"));
}

}  // namespace
