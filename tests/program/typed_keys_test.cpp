// Keys act when they are pressed: what is typed while a picture, a document,
// the help or a slideshow is up is dropped when the menu comes back, and
// Escape closes each of them as Space and Return do.
#include <string>
#include <vector>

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
constexpr int ItemColour = 5, SecondColour = 6;
// Over the first item's cell (column 0, row 1) of page 0.
constexpr const char* OverFirstItem = "move 60 120\nwait 2\n";

void ShowPointerAndLoop() {
  ShowPointer();
  MenuLoop();
}

class TypedKeysTest : public MenuTest {
 protected:
  // Two pages of items, both composed and kept, page 0 up; the first item
  // has a solid picture, the second too.
  void SetUp() override {
    MenuTest::SetUp();
    SaveBackground();
    MakeCatalogue(25);
    SaveSolidItem(FirstMenuItem, ItemColour);
    SaveSolidItem(FirstMenuItem + 1, SecondColour);
    MenuPage = 1;
    ASSERT_EQ(Run(LongWait, RedrawMenuPage), -1);
    MenuPage = 0;
    GraphicsPage = 1;
    ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);
    TheHost.ClearRecord();
  }
  int RunMenu(const std::string& script) { return Run(OverFirstItem + script, ShowPointerAndLoop); }
  int MenuColour() const { return BackgroundColour(0, 0); }
};

// F2, F5, Escape and the rest typed over a picture act on nothing once it is
// closed: the menu stays on its page and the program runs on.
TEST_F(TypedKeysTest, KeysTypedDuringAPictureAreDropped) {
  for (const char* typed : {"pf2", "pf5", "pf1", "pf3", "pf4", "0x4E"}) {
    SCOPED_TRACE(typed);
    TheHost.ClearRecord();
    std::string script = std::string("click left\nwait 100\ntype ") + typed + "\nwait 2\npress space\nwait 200\n";
    ASSERT_EQ(RunMenu(script), ScriptEnded) << "the program is still running";
    EXPECT_EQ(MenuPage, 0);
    EXPECT_EQ(TheHost.ShownColours, (std::vector<int>{MenuColour(), ItemColour, MenuColour()}));
    EXPECT_EQ(Machine().KeyBufferCount, 0);
  }
}

// Escape closes a picture, a document shown over the dimmed menu, a picture
// and then its document, and the help, each press one of them; in the menu
// afterwards it quits as before.
TEST_F(TypedKeysTest, EscapeClosesPicturesDocumentsAndTheHelp) {
  WriteHostFile("item00.doc", "the first item's document\r\n");
  WriteHostFile("item02.doc", "a document without a picture\r\n");
  WriteHostFile("pxa.hlp", "help\r\n");
  struct Case {
    const char* What;
    const char* Open;
    int Escapes;  // the presses it takes to be back in the menu
  };
  const Case cases[] = {
      {"a picture", "move 188 120\nwait 2\nclick left\n", 1},
      {"a document", "move 316 120\nwait 2\nclick left\n", 1},
      {"a picture and its document", "click left\n", 2},
      {"the help", "type pf4\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string script = std::string(c.Open) + "wait 100\n";
    for (int i = 0; i < c.Escapes; ++i) script += "type escape\nwait 100\n";
    ASSERT_EQ(RunMenu(script), ScriptEnded) << "back in the menu, still running";
    EXPECT_EQ(Machine().DisplayPage, GraphicsPage);
    EXPECT_EQ(PagePixel(GraphicsPage, 300, 300), BackgroundColour(300, 300)) << "the menu page";
    EXPECT_EQ(Machine().Palette[1][0], MenuPalette[3]) << "at full brightness";
  }
  EXPECT_EQ(RunMenu("type escape\nwait 100\n"), 0) << "Escape in the menu quits";
}

// A typed Escape stops the slideshow after the picture it was typed over,
// as a held key does, and does not quit once the menu is back.
TEST_F(TypedKeysTest, EscapeStopsASlideshow) {
  ASSERT_EQ(RunMenu("type pf3\nwait 40\ntype escape\nwait 400\n"), ScriptEnded);
  EXPECT_EQ(Machine().DisplayPage, 0) << "the menu, from page 0";
  EXPECT_EQ(TheHost.ShownColours, (std::vector<int>{MenuColour(), ItemColour, MenuColour()}));
}

// An arrow key that closed a picture, still held when the menu is back,
// moves the pointer only after it is let go and pressed again.
TEST_F(TypedKeysTest, AKeyHeldFromThePictureDoesNotMoveThePointer) {
  ASSERT_EQ(RunMenu("click left\nwait 100\nhold down\nwait 100\n"), ScriptEnded);
  EXPECT_EQ(TheHost.ShownColours, (std::vector<int>{MenuColour(), ItemColour, MenuColour()}));
  EXPECT_EQ(PointerY, 120) << "held from the picture: no move";
  ASSERT_EQ(Run("release down\nwait 3\npress down\nwait 3\n", ShowPointerAndLoop), ScriptEnded);
  EXPECT_EQ(PointerY, 200) << "pressed again: one row down";
}

}  // namespace
