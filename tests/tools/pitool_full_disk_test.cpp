// A full disk, the same words in every command: "no space left on the
// disk", the old output as it was and no temporary file left. The disk is a
// tiny tmpfs filled up, mounted in a user and mount namespace of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "art/canvas.h"
#include "tools/pitool_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int NoNamespace = 200;  // the script's exit code when the disk cannot be made

class PitoolFullDisk : public PitoolTest {
 public:
  void SetUp() override {
    PitoolTest::SetUp();
    fs::create_directories(PathOf("stage/pics"));
    fs::create_directory(PathOf("disk"));
    ASSERT_TRUE(WritePngImage(PathOf("stage/in.png"), IndexedImage(8, 2, std::vector<std::uint8_t>(16, 1), 2)));
    ASSERT_EQ(SaveCanvas(MakeCanvas(16, 8), PathOf("stage/in.pi"), ""), 0);
    fs::copy_file(PathOf("stage/in.pi"), PathOf("stage/pics/one.pi"));
  }
  // Copies stage/ onto a new full disk at disk/, runs pitool there, and
  // copies what the disk then holds to after/ (the disk goes with its
  // namespace).
  ToolRun RunOnFullDisk(const std::vector<std::string>& args) const {
    std::string script = "mount -t tmpfs -o size=256k tmpfs disk 2>/dev/null || exit " +
                         std::to_string(NoNamespace) +
                         "; cp -R stage/. disk/ && dd if=/dev/zero of=disk/fill bs=4096 2>/dev/null; " +
                         PitoolCommandLine(args) +
                         "; status=$?; rm -rf after disk/fill; cp -R disk after; exit $status";
    return RunShell("unshare -rm sh -c " + ShellQuoted(script));
  }
};

TEST_F(PitoolFullDisk, EveryCommandSaysSoAndKeepsTheOldOutput) {
  struct Case {
    const char* What;
    std::vector<std::string> Args;
    std::string Old;      // a file on the disk that holds "old" before the run and after it
    std::string Message;  // the one line on standard error
    std::string Missing;  // a file that must not be there afterwards
  };
  const std::string full = ": cannot write: no space left on the disk\n";
  const Case cases[] = {
      {"encode", {"encode", "disk/in.png", "disk/out.pi"}, "out.pi", "pitool: disk/out.pi" + full, ""},
      {"encode into a folder", {"encode", "disk/in.png", "--outdir", "disk/pics"}, "pics/in.pi",
       "pitool: disk/pics/in.pi" + full, ""},
      {"decode", {"decode", "disk/in.pi", "disk/out.png"}, "out.png", "pitool: disk/out.png" + full, ""},
      {"thumbnail", {"thumbnail", "disk/in.pi", "disk/out.png", "16"}, "out.png", "pitool: disk/out.png" + full,
       ""},
      {"catalogue, its menu background", {"catalogue", "disk/pics", "--force"}, "pics/pxavu.lst",
       "pitool: disk/pics/menu.pi" + full, "pics/menu.pi"},
      {"catalogue, its list file", {"catalogue", "disk/pics", "--output", "disk/out.lst", "--force"}, "out.lst",
       "pitool: disk/out.lst" + full, ""},
  };
  if (RunShell("unshare -rm true").ExitCode != 0) GTEST_SKIP() << "no user and mount namespaces here";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    bool withDefaults = c.Missing.empty();
    for (const char* name : {"stage/pics/menu.pi", "stage/pics/doc.pi"}) {
      fs::remove(PathOf(name));
      if (withDefaults) fs::copy_file(PathOf("stage/in.pi"), PathOf(name));
    }
    WriteFile(PathOf("stage/" + c.Old), {'o', 'l', 'd'});
    ToolRun run = RunOnFullDisk(c.Args);
    if (run.ExitCode == NoNamespace) GTEST_SKIP() << "no tmpfs can be mounted here: " << run.Stderr;
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Stderr, c.Message);
    EXPECT_EQ(run.Stdout, "");
    EXPECT_EQ(FileBytes(PathOf("after/" + c.Old)), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    if (!c.Missing.empty()) {
      EXPECT_FALSE(FileExists(PathOf("after/" + c.Missing)));
    }
    for (const char* folder : {"after", "after/pics"})
      for (const std::string& name : FolderNames(PathOf(folder))) EXPECT_NE(name[0], '.') << folder << "/" << name;
    fs::remove(PathOf("stage/" + c.Old));
  }
}

}  // namespace
