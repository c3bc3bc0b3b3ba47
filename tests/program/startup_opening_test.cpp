// The opening sequence of a whole run: the pictures between the handler
// entries and the "#" line come up one after another before the menu, each
// with the picture its title names drawn over it without a fade. And what
// the shut-down leaves of the two pages.
#include <filesystem>
#include <string>
#include <vector>

#include "base/data_area.h"
#include "base/shut_down.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "menu_fixture.h"
#include "shell/startup.h"

using namespace menutest;

namespace {

// The quit key waits in the key buffer until the menu loop reads it.
constexpr const char* QuitScript = "type pf5\nwait 100000\n";

// Colour indices of the pictures, as seen at the top-left pixel; the pages
// start out as colour 0.
constexpr int Black = 0, Open1 = 1, Open2 = 2, Title2 = 3, Handler = 4, Menu = 5;

class StartupOpeningTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    TheHost.SetEnvironment({});
    Save("menu.pi", 640, 400, Menu);
    Save("open1.pi", 640, 400, Open1);
    Save("open2.pi", 640, 400, Open2);
    Save("title2.pi", 64, 40, Title2);  // covers only the top-left corner
    Save(".mag.pi", 640, 400, Handler);  // a handler's name is no picture to show
  }
  void Save(const std::string& name, int width, int height, int colour) {
    TestPicture picture = MakePicture(width, height, [colour](int, int) { return colour; });
    SetBasicPalette(picture.Palette);
    ASSERT_EQ(SavePicture(name, picture), 0);
  }
  // Runs the program on the list file; the colours shown at the top-left
  // pixel, each change once, from the first frame to the menu.
  std::vector<int> ShownDuringRun(const std::string& list) {
    WriteHostFile("cats.lst", list);
    std::filesystem::remove("cats.lst0.pi");  // each list composes its own menu page
    MachineReset(&TheHost);
    ResetDataArea();
    ConsoleReset();
    TheHost.ClearRecord();
    TheStartupOptions = StartupOptions{};
    EXPECT_EQ(Run(QuitScript, [] { ProgramEntry("cats.lst"); }), 0);
    return TheHost.ShownColours;
  }
};

TEST_F(StartupOpeningTest, OpeningPicturesComeBeforeTheMenuInListOrder) {
  struct Case {
    const char* What;
    std::string List;
    std::vector<int> Shown;
  };
  const Case cases[] = {
      {"two openings, the second with a title", ".mag\tmview\r\nopen1\r\nopen2\ttitle2\r\n#\r\ncat01\tA cat\r\n",
       {Black, Open1, Open2, Title2, Menu}},
      {"the marker right after the handlers", ".mag\tmview\r\n#\r\nopen1\r\nopen2\r\n", {Black, Menu}},
      {"no marker", ".mag\tmview\r\nopen1\r\nopen2\r\n", {Black, Menu}},
      {"a missing opening picture is passed over", "absent\r\nopen2\r\n#\r\ncat01\r\n", {Black, Open2, Menu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(ShownDuringRun(c.List), c.Shown);
  }
}

TEST_F(StartupOpeningTest, TheTitlePictureComesWithoutASecondFade) {
  ShownDuringRun("open1\r\nopen2\r\n#\r\ncat01\r\n");
  int withoutTitle = TheHost.BlackFrames;
  ShownDuringRun("open1\r\nopen2\ttitle2\r\n#\r\ncat01\r\n");
  EXPECT_GT(withoutTitle, 0);
  EXPECT_EQ(TheHost.BlackFrames, withoutTitle);
}

// The first opening goes to page 0, the second (with its title) to page 1,
// the menu page to page 0 again; the quit command clears page 0 only.
TEST_F(StartupOpeningTest, ShutDownClearsPageZeroAndLeavesTheOther) {
  ShownDuringRun("open1\r\nopen2\ttitle2\r\n#\r\ncat01\r\n");
  EXPECT_EQ(Machine().DisplayPage, 0);
  for (int y = 0; y < 400; y += 9)
    for (int x = 0; x < 640; x += 7) ASSERT_EQ(PagePixel(0, x, y), 0) << x << "," << y;
  EXPECT_EQ(PagePixel(1, 0, 0), Title2);
  EXPECT_EQ(PagePixel(1, 63, 39), Title2);
  EXPECT_EQ(PagePixel(1, 64, 39), Open2);
  EXPECT_EQ(PagePixel(1, 639, 399), Open2);
}

}  // namespace
