// Where pitool's output goes: a name that holds something other than a
// regular file is refused and left exactly as it was (a device reached
// through a link, a FIFO, a folder); a link to a file is replaced by the new
// file while the file it pointed at stays as it was. No temporary file is
// ever left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "art/canvas.h"
#include "tools/pitool_fixture.h"

namespace {

namespace fs = std::filesystem;

class PitoolOutputs : public PitoolTest {
 public:
  void SetUp() override {
    PitoolTest::SetUp();
    ASSERT_TRUE(WritePngImage(PathOf("in.png"), IndexedImage(8, 2, std::vector<std::uint8_t>(16, 1), 2)));
    fs::create_directory(PathOf("pics"));
    Canvas canvas = MakeCanvas(16, 8);
    ASSERT_EQ(SaveCanvas(canvas, PathOf("in.pi"), ""), 0);
    fs::copy_file(PathOf("in.pi"), PathOf("pics/one.pi"));
    WriteFile(PathOf("victim"), Victim);
  }
  // No name beginning with "." (the temporary files) in the folder or pics.
  bool NoTemporaries() const {
    for (const std::string& folder : {Folder, PathOf("pics")})
      for (const std::string& name : FolderNames(folder))
        if (name[0] == '.') return false;
    return true;
  }
  const std::vector<std::uint8_t> Victim = {'v', 'i', 'c', 't', 'i', 'm'};
};

TEST_F(PitoolOutputs, SpecialTargetsAreRefusedAndLinksReplaced) {
  struct Command {
    const char* What;
    std::vector<std::string> Args;  // the output is "out"
  };
  const Command commands[] = {
      {"encode", {"encode", "in.png", "out"}},
      {"decode", {"decode", "in.pi", "out"}},
      {"thumbnail", {"thumbnail", "in.pi", "out", "16"}},
      {"catalogue", {"catalogue", "pics", "--output", "out", "--force"}},
  };
  struct Target {
    const char* What;
    std::function<void(PitoolOutputs&)> Make;
    std::string Refusal;                      // "" when the output is written
    std::function<bool(PitoolOutputs&)> Kept;  // what is at "out" afterwards is right
  };
  const std::string notRegular = "pitool: out: is not a regular file (a device, FIFO or socket)\n";
  auto linkTo = [](const std::string& target) {
    return [target](PitoolOutputs& t) { fs::create_symlink(target, t.PathOf("out")); };
  };
  auto stillLinkTo = [](const std::string& target) {
    return [target](PitoolOutputs& t) {
      return fs::is_symlink(t.PathOf("out")) && fs::read_symlink(t.PathOf("out")) == target;
    };
  };
  auto newFile = [](PitoolOutputs& t) {
    return !fs::is_symlink(t.PathOf("out")) && fs::is_regular_file(t.PathOf("out")) &&
           t.FileBytes(t.PathOf("victim")) == t.Victim;
  };
  const Target targets[] = {
      {"a device, through a link", linkTo("/dev/null"), notRegular, stillLinkTo("/dev/null")},
      {"a FIFO", [](PitoolOutputs& t) { ASSERT_EQ(mkfifo(t.PathOf("out").c_str(), 0644), 0); }, notRegular,
       [](PitoolOutputs& t) { return fs::is_fifo(t.PathOf("out")); }},
      {"a folder",
       [](PitoolOutputs& t) {
         fs::create_directory(t.PathOf("out"));
         t.WriteFile(t.PathOf("out/kept"), t.Victim);
       },
       "pitool: out: is a folder\n",
       [](PitoolOutputs& t) { return t.FileBytes(t.PathOf("out/kept")) == t.Victim; }},
      {"a link to a folder", linkTo("pics"), "pitool: out: is a folder\n", stillLinkTo("pics")},
      {"a link to a file", linkTo("victim"), "", newFile},
      {"a link to nothing", linkTo("nowhere"), "", [](PitoolOutputs& t) {
         return fs::is_regular_file(t.PathOf("out")) && !fs::exists(t.PathOf("nowhere"));
       }},
  };
  for (const Command& command : commands) {
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(command.What) + " into " + target.What);
      target.Make(*this);
      // A FIFO opened for writing would block: a hang ends as exit code 124.
      ToolRun run = RunShell("timeout 60 " + PitoolCommandLine(command.Args));
      if (target.Refusal.empty()) {
        EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
      } else {
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Stderr, target.Refusal);
      }
      EXPECT_TRUE(target.Kept(*this));
      EXPECT_TRUE(NoTemporaries()) << testing::PrintToString(FolderNames(Folder));
      fs::remove_all(PathOf("out"));
      for (const char* made : {"pics/menu.pi", "pics/doc.pi"}) fs::remove(PathOf(made));
    }
  }
}

}  // namespace
