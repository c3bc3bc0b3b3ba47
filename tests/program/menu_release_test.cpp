// One press, one action: a page comes up far sooner than a click ends, so
// the menu loop waits for the button or select key of a selection (or the
// one that stopped a slideshow) to be let go before it selects again.
#include <string>

#include "base/data_area.h"
#include "base/input.h"
#include "machine/machine.h"
#include "menu/index_picture.h"
#include "menu_fixture.h"
#include "shell/menu_loop.h"

using namespace menutest;

namespace {

constexpr const char* LongWait = "wait 1000000\n";
constexpr int ScriptEnded = 124;

void ShowPointerAndLoop() {
  ShowPointer();
  MenuLoop();
}

class MenuReleaseTest : public MenuTest {
 protected:
  // A background and `items` menu items; every page composed and kept once,
  // then page 0 up, so that later pages load from their files at once.
  void ShowCachedPages(int items) {
    SaveBackground();
    MakeCatalogue(items);
    for (MenuPage = static_cast<std::int16_t>((items - 1) / 20); MenuPage > 0; --MenuPage) {
      ASSERT_EQ(Run(LongWait, RedrawMenuPage), -1);
      ASSERT_TRUE(HostFileExists("cats.lst" + std::to_string(MenuPage) + ".pi"));
    }
    ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);
  }
};

TEST_F(MenuReleaseTest, APressOnNextTurnsOnePageHoweverLongItLasts) {
  struct Case {
    const char* Press;
    int Page;
  };
  const Case cases[] = {
      {"down left\nwait 1\nup left", 1},  // one frame
      {"click left", 1},
      {"down left\nwait 30\nup left", 1},  // half a second
      {"press return", 1},
      {"hold space\nwait 30\nrelease space", 1},
      {"click left\nwait 2\nclick left", 2},  // two clicks, two pages
  };
  ShowCachedPages(80);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Press);
    MenuPage = 0;
    ASSERT_EQ(Run(LongWait, RedrawMenuPage), -1);
    ASSERT_EQ(Run(std::string("move 500 40\nwait 2\n") + c.Press + "\nwait 5\n", ShowPointerAndLoop),
              ScriptEnded);
    EXPECT_EQ(MenuPage, c.Page);
  }
}

// The slideshow ends when a key or button is held after a picture; still
// held when the menu comes back, it does not open the item under the pointer.
TEST_F(MenuReleaseTest, WhatStopsASlideshowOpensNothingAfterIt) {
  const char* const stops[] = {"hold space", "hold return", "down left"};
  for (const char* stop : stops) {
    SCOPED_TRACE(stop);
    SaveBackground();
    MakeCatalogue(3);
    SaveSolidItem(FirstMenuItem, 5);
    SaveSolidItem(FirstMenuItem + 1, 6);
    GraphicsPage = 1;
    ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);
    // Over the first item's cell: pf3 starts the show, the stop is held
    // through the first picture, the menu's return and a second beyond.
    std::string script = std::string("move 60 120\nwait 2\ntype pf3\nwait 10\n") + stop +
                         "\nwait 300\nrelease space\nrelease return\nup left\nwait 60\n";
    TheHost.ClearRecord();
    ASSERT_EQ(Run(script, ShowPointerAndLoop), ScriptEnded);
    EXPECT_EQ(Machine().DisplayPage, 0) << "the menu, from page 0";
    EXPECT_EQ(PagePixel(0, 300, 300), BackgroundColour(300, 300));
    // The top-left pixel: the menu, the first item's picture, the menu again.
    EXPECT_EQ(TheHost.ShownColours,
              (std::vector<int>{BackgroundColour(0, 0), 5, BackgroundColour(0, 0)}));
  }
}

}  // namespace
