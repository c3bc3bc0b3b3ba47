// pxavu started from anywhere: a list file named with its folder (a path far
// longer than the 20 bytes the program keeps) runs exactly as from inside
// that folder, with PXAPATH given relative to where the user is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/pitool_fixture.h"

namespace {

const std::string Pxavu = PXAVU_BINARY_DIR "/pxavu";
const std::string Collection = "a-collection-with-a-long-name";

class StartAnywhere : public PitoolTest {
 protected:
  void SetUp() override {
    PitoolTest::SetUp();
    std::filesystem::create_directories(PathOf(Collection + "/extra"));
    MakePicture(Collection + "/alpha.pi", 2);
    MakePicture(Collection + "/beta.pi", 5);
    MakePicture(Collection + "/extra/far.pi", 6);
    ASSERT_EQ(Run({"catalogue", Collection}).ExitCode, 0);
    std::vector<std::uint8_t> list = FileBytes(PathOf(Collection + "/pxavu.lst"));
    for (char c : std::string("far\tFar along PXAPATH\r\n")) list.push_back(static_cast<std::uint8_t>(c));
    WriteFile(PathOf(Collection + "/pxavu.lst"), list);
    std::string script = "wait 200\nsnap menu.png\nmove 300 120\nwait 3\nclick left\nwait 100\nsnap far.png\n"
                         "press space\nwait 80\nmove 60 120\nwait 3\nclick left\nwait 100\nsnap alpha.png\n"
                         "press space\nwait 80\ntype pf5\nwait 30\n";
    WriteFile(PathOf("tour.script"), std::vector<std::uint8_t>(script.begin(), script.end()));
  }
  void MakePicture(const std::string& name, std::uint8_t colour) const {
    std::vector<std::uint8_t> pixels(640 * 400, colour);
    ASSERT_TRUE(WritePngImage(PathOf("in.png"), IndexedImage(640, 400, pixels, 8)));
    ASSERT_EQ(Run({"encode", "in.png", name}).ExitCode, 0);
  }
  // Runs the tour in `from` (relative to Folder) with the list file and
  // PXAPATH as given; the snapshots go to `shots`, given relative to `from`.
  ToolRun Tour(const std::string& from, const std::string& list, const std::string& searchPath,
               const std::string& script, const std::string& shots) const {
    for (const char* page : {"pxavu.lst0.pi", "pxavu.lst1.pi"}) {
      std::filesystem::remove(PathOf(Collection + "/" + page));
    }
    return RunShell("PXAPATH=" + searchPath + " " + ShellQuoted(Pxavu) + " --headless --script " + script +
                        " --snapshots " + shots + " " + list,
                    PathOf(from));
  }
};

TEST_F(StartAnywhere, ARunFromTheParentFolderEqualsTheRunFromInside) {
  std::filesystem::create_directories(PathOf("inside"));
  std::filesystem::create_directories(PathOf("parent"));
  ToolRun inside = Tour(Collection, "pxavu.lst", "extra", "../tour.script", "../inside");
  ASSERT_EQ(inside.ExitCode, 0) << inside.Stderr;
  ToolRun parent = Tour(".", Collection + "/pxavu.lst", Collection + "/extra", "tour.script", "parent");
  ASSERT_EQ(parent.ExitCode, 0) << parent.Stderr;
  EXPECT_EQ(parent.Stdout + parent.Stderr, inside.Stdout + inside.Stderr);
  for (const char* shot : {"menu.png", "far.png", "alpha.png"}) {
    SCOPED_TRACE(shot);
    std::vector<std::uint8_t> expected = FileBytes(PathOf(std::string("inside/") + shot));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FileBytes(PathOf(std::string("parent/") + shot)), expected);
  }
  EXPECT_NE(FileBytes(PathOf("inside/far.png")), FileBytes(PathOf("inside/menu.png"))) << "far.pi was found";
  EXPECT_TRUE(FileExists(PathOf(Collection + "/pxavu.lst0.pi"))) << "the page was kept beside the list";

  // From a folder beside it, by an absolute path.
  std::filesystem::create_directories(PathOf("beside/shots"));
  ToolRun beside = Tour("beside", PathOf(Collection + "/pxavu.lst"), "../" + Collection + "/extra", "../tour.script",
                        "shots");
  ASSERT_EQ(beside.ExitCode, 0) << beside.Stderr;
  EXPECT_EQ(FileBytes(PathOf("beside/shots/far.png")), FileBytes(PathOf("inside/far.png")));
}

// A list file that is not found: standard output keeps the program's line,
// standard error names the file and where it was looked for.
TEST_F(StartAnywhere, AMissingListFileIsNamedWithWhereItWasLookedFor) {
  struct Case {
    std::string SearchPath, List, Error;
  };
  const std::string folder = std::filesystem::canonical(Folder).string();
  const Case cases[] = {
      {"", "none.lst", "pxavu: list file not found: " + folder + "/none.lst (PXAPATH is not set)\n"},
      {"extra;" + Collection, "none.lst",
       "pxavu: list file not found: " + folder + "/none.lst, nor along PXAPATH extra;a-collection-w\n"},  // 20 bytes
      {"", "elsewhere/none.lst",
       "pxavu: list file not found: " + folder + "/elsewhere/none.lst (PXAPATH is not set)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.List);
    std::string environment = c.SearchPath.empty() ? "env -u PXAPATH " : "PXAPATH='" + c.SearchPath + "' ";
    ToolRun run = RunShell(environment + ShellQuoted(Pxavu) + " " + c.List + " --headless --script tour.script");
    EXPECT_EQ(run.ExitCode, 255);
    EXPECT_EQ(run.Stdout, "file\xE3\x81\x8C\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93\r\n");
    EXPECT_EQ(run.Stderr, c.Error);
  }
}

}  // namespace
