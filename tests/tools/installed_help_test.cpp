// The help PXAVU brings: a collection catalogued by pitool has no pxa.hlp,
// and its help command shows PXAVU's own (as the build tree holds it, where
// it lies once installed) and goes on; a collection's own help comes first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/pitool_fixture.h"

namespace {

const std::string Pxavu = PXAVU_BINARY_DIR "/pxavu";
const std::string InstalledHelpFile = PXAVU_BINARY_DIR "/share/pxavu/pxa.hlp";

class InstalledHelp : public PitoolTest {
 protected:
  void SetUp() override {
    PitoolTest::SetUp();
    ASSERT_TRUE(WritePngImage(PathOf("in.png"), IndexedImage(640, 400, std::vector<std::uint8_t>(640 * 400, 3), 8)));
    ASSERT_EQ(Run({"encode", "in.png", "photo.pi"}).ExitCode, 0);
    std::filesystem::remove(PathOf("in.png"));
    ASSERT_EQ(Run({"catalogue", "."}).ExitCode, 0);
    ASSERT_FALSE(FileExists(PathOf("pxa.hlp")));
  }
  // Opens the help, snaps it, closes it, snaps the menu, quits.
  ToolRun Tour(const std::string& snapshots) const {
    std::filesystem::create_directory(PathOf(snapshots));
    WriteFile(PathOf("tour.script"), Bytes("wait 200\ntype pf4\nwait 60\nsnap help.png\npress space\nwait 60\n"
                                           "snap menu.png\ntype pf5\nwait 30\n"));
    return RunShell(ShellQuoted(Pxavu) + " --headless --script tour.script --snapshots " + snapshots +
                    " pxavu.lst");
  }
  static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
};

TEST_F(InstalledHelp, ACataloguedFolderShowsPxavusOwnHelpAndGoesOn) {
  ToolRun without = Tour("without");
  EXPECT_EQ(without.ExitCode, 0) << "quit by F5 after the help: " << without.Stderr;
  // The same tour with the installed help copied into the folder.
  std::filesystem::copy_file(InstalledHelpFile, PathOf("pxa.hlp"));
  ToolRun with = Tour("with");
  EXPECT_EQ(with.ExitCode, 0) << with.Stderr;
  EXPECT_EQ(FileBytes(PathOf("without/help.png")), FileBytes(PathOf("with/help.png")));
  EXPECT_NE(FileBytes(PathOf("without/help.png")), FileBytes(PathOf("without/menu.png"))) << "the help was shown";
  EXPECT_EQ(FileBytes(PathOf("without/menu.png")), FileBytes(PathOf("with/menu.png")));

  // A collection's own help comes before PXAVU's.
  WriteFile(PathOf("pxa.hlp"), Bytes("own help\r\n"));
  ASSERT_EQ(Tour("own").ExitCode, 0);
  EXPECT_NE(FileBytes(PathOf("own/help.png")), FileBytes(PathOf("with/help.png")));
}

}  // namespace
