// A first run from outside the collection's folder: "menu.pi" and the
// pictures are looked up from the current folder and PXAPATH, so nothing is
// found; the black page it composes is shown but not kept, and one line on
// standard error says what to run instead.
#include <filesystem>
#include <string>

#include "base/data_area.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "menu_fixture.h"
#include "shell/startup.h"

using namespace menutest;

namespace {

// The quit key waits in the key buffer until the menu loop reads it; a page
// turn first, so that a second page is composed in the same run.
constexpr const char* NextThenQuit = "wait 200\ntype pf2\nwait 50\ntype pf5\nwait 100000\n";

class FirstRunElsewhereTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    TheHost.SetEnvironment({});
    std::filesystem::create_directory("pics");
    ASSERT_EQ(SavePicture("pics/menu.pi", MenuBackground()), 0);
    std::string list = "#\r\n";
    for (int i = 0; i < 25; ++i) list += "item" + std::to_string(i) + "\r\n";
    WriteHostFile("pics/pxavu.lst", list);
  }
  int RunFromHere(const std::string& listName) {
    MachineReset(&TheHost);
    ResetDataArea();
    ConsoleReset();
    TheHost.Stderr.clear();
    TheStartupOptions = StartupOptions{};
    return Run(NextThenQuit, [&listName] { ProgramEntry(listName); });
  }
};

TEST_F(FirstRunElsewhereTest, LeavesNoCachedPageAndSaysOnceWhatToRun) {
  ASSERT_EQ(RunFromHere("pics/pxavu.lst"), 0);
  EXPECT_EQ(MenuPage, 1) << "both pages were composed";
  EXPECT_FALSE(HostFileExists("pics/pxavu.lst0.pi"));
  EXPECT_FALSE(HostFileExists("pics/pxavu.lst1.pi"));
  // The items have no pictures: each run counts them once.
  const std::string missing = " of the 25 pictures of ";
  EXPECT_EQ(TheHost.Stderr,
            "pxavu: 25" + missing + "pics/pxavu.lst are missing (pitool check says which)\n"
            "pxavu: menu.pi is neither in the current folder nor along PXAPATH, so the menu pages are shown "
            "without it and not kept; run `cd pics && pxavu pxavu.lst` or set PXAPATH=pics\n");

  // Either way the hint gives, the page comes up over its background and is kept.
  TheHost.SetEnvironment({"PXAPATH=pics"});
  ASSERT_EQ(RunFromHere("pics/pxavu.lst"), 0);
  EXPECT_TRUE(HostFileExists("pics/pxavu.lst0.pi"));
  EXPECT_EQ(TheHost.Stderr, "pxavu: 25" + missing + "pics/pxavu.lst are missing (pitool check says which)\n");
  std::filesystem::remove("pics/pxavu.lst0.pi");
  std::filesystem::remove("pics/pxavu.lst1.pi");
  TheHost.SetEnvironment({});
  std::filesystem::current_path("pics");
  ASSERT_EQ(RunFromHere("pxavu.lst"), 0);
  EXPECT_TRUE(HostFileExists("pxavu.lst0.pi"));
  EXPECT_EQ(TheHost.Stderr, "pxavu: 25" + missing + "pxavu.lst are missing (pitool check says which)\n");
  std::filesystem::current_path(Folder);
}

}  // namespace
