// Starting in the list file's folder: PXAPATH entries relative to the user's
// folder become drive letters for those folders, short enough for the 20
// bytes the program reads, and the list file named with a folder is run
// from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/shared/start_folder.h"
#include "machine/dos_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(StartFolder, RelativeSearchPathEntriesBecomeDriveLetters) {
  ScratchDirectory scratch;
  fs::create_directories("Pics/sub");
  const std::string here = fs::current_path().string();
  const std::string up = fs::current_path().parent_path().string();
  struct Case {
    const char* Value;
    std::vector<char> Taken;
    const char* Moved;
    std::vector<std::pair<char, std::string>> Drives;
  };
  const Case cases[] = {
      {"", {}, "", {}},
      {"pics", {}, "Z:", {{'Z', here + "/Pics"}}},  // its case as on the disk
      {"pics\\sub;P:x;\\a;;..", {}, "Z:;P:x;\\a;;Y:", {{'Z', here + "/Pics/sub"}, {'Y', up}}},
      {"z:x;pics", {'Y', 'X'}, "z:x;W:", {{'W', here + "/Pics"}}},
      {"a-folder-of-many-bytes/sub", {}, "Z:", {{'Z', here + "/a-folder-of-many-bytes/sub"}}},  // the whole entry
      {"\\a;\\b;\\c;\\d;\\e;picsmore", {}, "\\a;\\b;\\c;\\d;\\e;Z:", {{'Z', here + "/picsmore"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    SearchPathMove move = MoveSearchPath(c.Value, c.Taken);
    EXPECT_EQ(move.Value, c.Moved);
    EXPECT_EQ(move.Drives, c.Drives);
  }
}

TEST(StartFolder, AListFileNamedWithItsFolderStartsThere) {
  ScratchDirectory scratch;
  WriteHostFile("coll/pxavu.lst", "#\r\n");
  fs::create_directories("coll/sub");
  fs::create_directories("pics");
  const std::string here = fs::current_path().string();
  setenv("PXAPATH", "pics;coll/sub", 1);
  setenv("COMSPEC", "tools/dos-shell", 1);
  HostOptions options;
  options.ScriptPath = "tour.script";
  options.SnapshotDir = "shots";
  options.Drives = {{'P', "pics"}};
  options.ProgramArguments = {"coll/pxavu.lst", "more"};
  ASSERT_TRUE(StartInListFolder(options));
  EXPECT_EQ(fs::current_path().string(), here + "/coll");
  EXPECT_EQ(options.ProgramArguments, (std::vector<std::string>{"pxavu.lst", "more"}));
  EXPECT_STREQ(std::getenv("PXAPATH"), "Z:;Y:");
  EXPECT_EQ(std::getenv("COMSPEC"), here + "/tools/dos-shell");
  EXPECT_EQ(options.ScriptPath, here + "/tour.script");
  EXPECT_EQ(options.SnapshotDir, here + "/shots");
  EXPECT_EQ(options.Drives, (std::vector<std::pair<char, std::string>>{
                                {'P', here + "/pics"}, {'Z', here + "/pics"}, {'Y', here + "/coll/sub"}}));
  unsetenv("PXAPATH");
  unsetenv("COMSPEC");

  // A bare name, a drive letter, a name not found by that path: as given.
  fs::current_path(here);
  for (const char* list : {"pxavu.lst", "P:pxavu.lst", "elsewhere/pxavu.lst", "coll"}) {
    SCOPED_TRACE(list);
    HostOptions asGiven;
    asGiven.ProgramArguments = {list};
    EXPECT_FALSE(StartInListFolder(asGiven));
    EXPECT_EQ(asGiven.ProgramArguments[0], list);
    EXPECT_EQ(fs::current_path().string(), here);
  }
}

}  // namespace
