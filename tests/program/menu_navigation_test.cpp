// The menu loop driven by scripts: key moves, the cell under the pointer,
// its highlight and label, selection and the shortcut keys.
#include <climits>
#include <string>

#include "base/data_area.h"
#include "base/input.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "menu/index_picture.h"
#include "menu_fixture.h"
#include "base/console_goto.h"
#include "shell/menu_loop.h"

using namespace menutest;

namespace {

// The wait outlasts the drawing of a page, so the script does not run out first and Run returns
// -1.
constexpr const char* LongWait = "wait 1000000\n";

// UTF-8 of the button names.
const char* const Buttons[5] = {"\xe5\x89\x8d\xe3\x83\x9a\xe3\x83\xbc\xe3\x82\xb8",  // 前ページ
                                "\xe6\xac\xa1\xe3\x83\x9a\xe3\x83\xbc\xe3\x82\xb8",  // 次ページ
                                "\xe9\x80\xa3\xe7\xb6\x9a\xe8\xa1\xa8\xe7\xa4\xba",  // 連続表示
                                "\xef\xbc\xa8\xef\xbc\xa5\xef\xbc\xac\xef\xbc\xb0",  // ＨＥＬＰ
                                "\xe7\xb5\x82\xe4\xba\x86"};                         // 終了

// Run takes a single callable, so the pointer and the loop are started together here.
void ShowPointerAndLoop() {
  ShowPointer();
  MenuLoop();
}

class MenuNavigationTest : public MenuTest {
 protected:
  // A background, `items` menu items without pictures, and page 0 up.
  void ShowMenu(int items) {
    SaveBackground();
    MakeCatalogue(items);
    ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);
  }
  // In these tests the result is 124 when the script runs out while the loop is still going, and 0
  // when a quit key ended it.
  int RunLoop(const std::string& script) { return Run(script, ShowPointerAndLoop); }
};

// Plane 3 of the page shown is set exactly over one cell (or nowhere).
std::string HighlightDifference(int column, int row) {
  const auto& plane = Machine().Pages[GraphicsPage].Planes[3];
  for (int y = 0; y < 400; ++y) {
    for (int byte = 0; byte < 80; ++byte) {
      bool inCell = row > 0 && y / 80 == row && byte / 16 == column;
      if (plane[y * 80 + byte] != (inCell ? 0xFF : 0x00)) {
        return "line " + std::to_string(y) + " byte " + std::to_string(byte);
      }
    }
  }
  return "";
}

// Column and Row are the cell expected after the move; column -1 in row 0 is the part of the bar
// left of the buttons.
struct MoveCase {
  const char* Name;
  const char* Keys;  // script after the pointer was placed
  int StartX, StartY;
  int X, Y, Column, Row;
};

// Among the cells a key moves the pointer 128 pixels across or 80 down; in the bar it moves 32
// across. Going up from row 1 also limits x to 464 to 623, the span of the five buttons, so 10
// becomes 464 and 630 becomes 623. A move that would leave the cells or the buttons changes
// nothing.
const MoveCase MoveCases[] = {
    {"down one row", "press down", 300, 200, 300, 280, 2, 3},
    {"held down moves once", "hold down\nwait 10\nrelease down", 300, 200, 300, 280, 2, 3},
    {"pressed twice moves twice", "press down\nwait 2\npress down", 300, 200, 300, 360, 2, 4},
    {"down on row 4", "press down", 300, 350, 300, 350, 2, 4},
    {"up one row", "press up", 300, 200, 300, 120, 2, 1},
    {"up from row 1, left column", "press up", 10, 100, 464, 40, 0, 0},
    {"up from row 1, clamped right", "press up", 630, 100, 623, 40, 4, 0},
    {"up from row 1 onto a middle button", "press up", 500, 100, 500, 40, 1, 0},
    {"up on row 0", "press up", 100, 40, 100, 40, -1, 0},
    {"left one cell", "press left", 300, 200, 172, 200, 1, 2},
    {"right one cell", "press right", 300, 200, 428, 200, 3, 2},
    {"left in column 0", "press left", 10, 200, 10, 200, 0, 2},
    {"right in column 4", "press right", 600, 200, 600, 200, 4, 2},
    {"right along the bar", "press right\nwait 2\npress right", 470, 40, 534, 40, 2, 0},
    {"left on the first button", "press left", 470, 40, 470, 40, 0, 0},
    {"right on the last button", "press right", 620, 40, 620, 40, 4, 0},
    {"left along the bar", "press left", 620, 40, 588, 40, 3, 0},
    {"right left of the bar", "press right", 100, 40, 132, 40, -1, 0},
    {"down from the bar", "press down", 470, 40, 470, 120, 3, 1},
    {"up and left in one pass", "hold up\nhold left\nwait 3\nrelease up\nrelease left", 300, 200, 172, 120, 1,
     1},
};

TEST_F(MenuNavigationTest, DirectionKeysMoveThePointerFromCellToCell) {
  // A page has four rows of five cells, so 23 items fill page 0 and every cell reached here has a
  // title.
  ShowMenu(23);
  for (const MoveCase& c : MoveCases) {
    SCOPED_TRACE(c.Name);
    // The first wait lets the loop take in the new pointer position before the key arrives.
    // Placing the pointer anew makes the cases independent of where the last one ended.
    std::string script = "move " + std::to_string(c.StartX) + " " + std::to_string(c.StartY) + "\nwait 2\n" +
                         c.Keys + "\nwait 3\n";
    ASSERT_EQ(RunLoop(script), 124);
    EXPECT_EQ(Machine().PointerX, c.X);
    EXPECT_EQ(Machine().PointerY, c.Y);
    EXPECT_EQ(CursorCol, c.Column);
    EXPECT_EQ(CursorRow, c.Row);
    EXPECT_EQ(HighlightDifference(c.Column, c.Row), "");
    // Row 1 holds items 0 to 4, hence the - 5. Adding 100 and dropping the first digit pads to two
    // digits: row 2, column 1 is item 6, 106, "06".
    std::string label = c.Row > 0       ? "Title" + std::to_string(c.Row * 5 + c.Column - 5 + 100).substr(1)
                        : c.Column >= 0 ? Buttons[c.Column]
                                        : "";
    EXPECT_EQ(LabelShown(), label);
    if (!label.empty()) {
      EXPECT_EQ(Console().Cells[3][4].Colour, 0);  // written in black
    }
    EXPECT_EQ(Machine().PointerShown, true);
  }
}

TEST_F(MenuNavigationTest, CellsPastTheLastItemAreHighlightedWithABlankLabel) {
  // Items 0 to 12 exist, while the cell at column 4 of row 4 stands for entry 19.
  ShowMenu(13);
  // A name and title in the free slot would show if the cell were taken as
  // an item.
  ItemNames[19].Assign("ghost");
  ItemTitles[19].Assign("Ghost");
  SaveSolidItem(19, 4);
  const char* selections[] = {"click left", "press return", "press space"};
  for (const char* selection : selections) {
    SCOPED_TRACE(selection);
    int shown = Machine().DisplayPage;
    // The pointer first rests on item 7, whose label goes up, so the blank label afterwards shows
    // that it was taken away again.
    ASSERT_EQ(
        RunLoop(std::string("move 300 200\nwait 2\nmove 600 350\nwait 2\n") + selection + "\nwait 100\n"),
        124);
    EXPECT_EQ(CursorCol, 4);
    EXPECT_EQ(CursorRow, 4);
    EXPECT_EQ(HighlightDifference(4, 4), "");
    EXPECT_EQ(LabelShown(), "");
    EXPECT_EQ(Machine().DisplayPage, shown);
    EXPECT_EQ(Machine().PointerShown, true);
  }
}

TEST_F(MenuNavigationTest, ACellOpensOnTheLeftButtonOrASelectKeyButNotOnBothButtons) {
  struct Case {
    const char* Selection;
    bool Opens;
  };
  const Case cases[] = {{"down left\ndown right\nwait 2\nup left\nup right", false},
                        {"down right\nwait 2\nup right", false},
                        {"click left", true},
                        {"press return", true},
                        {"press space", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Selection);
    // An opened item replaces the menu on the screen, so the page is set up afresh for each case.
    SaveBackground();
    MakeCatalogue(3);
    SaveSolidItem(FirstMenuItem + 1, 5);  // the item under the pointer
    // A fixed starting page makes the page numbers known: the menu comes up on page 0 and an
    // opened picture on page 1.
    GraphicsPage = 1;
    ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);
    // Long enough for an opened item's picture to come up and wait there.
    ASSERT_EQ(RunLoop(std::string("move 200 100\nwait 2\n") + c.Selection + "\nwait 100\n"), 124);
    EXPECT_EQ(Machine().DisplayPage, c.Opens ? 1 : 0);
    // The point lies outside the highlighted cell. The background there is (100 + 42) % 8 = 6,
    // which differs from the item's colour 5.
    EXPECT_EQ(PagePixel(Machine().DisplayPage, 300, 300), c.Opens ? 5 : BackgroundColour(300, 300));
  }
}

TEST_F(MenuNavigationTest, ShortcutKeysRunTheirCommandsWhereverThePointerIs) {
  ShowMenu(23);
  struct Case {
    const char* Keys;
    int Page;
  };
  // From page 0 over a filled cell, then over an empty cell of page 1.
  const Case cases[] = {{"type 0x5e", 1}, {"type 0x5d", 0}, {"type 0x70", 1},
                        {"type 0x30", 1}, {"type 0x6e", 0}, {"type 0x5e\nwait 2\ntype 0x5e", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    ASSERT_EQ(RunLoop(std::string("move 600 350\nwait 2\n") + c.Keys + "\nwait 3\n"), 124);
    EXPECT_EQ(MenuPage, c.Page);
    EXPECT_EQ(HighlightDifference(4, 4), "");
    // The cell is item 19 on page 0, but would be entry 39 on page 1, beyond the last item, 22.
    EXPECT_EQ(LabelShown(), MenuPage == 0 ? "Title19" : "");
  }
}

TEST_F(MenuNavigationTest, ConsoleGotoWritesLineAndColumnInDecimal) {
  ConsoleWrite("\x1b[0v");  // off the text layer the sequences reach standard output as written
  struct Case {
    int Column, Line;
    const char* Sequence;
  };
  // ConsoleGoto takes the column first, while the sequence carries the line first; cases with
  // unequal numbers catch a swap.
  const Case cases[] = {
      {5, 4, "\x1b[4;5H"},
      {1, 24, "\x1b[24;1H"},
      {80, 25, "\x1b[25;80H"},
      {INT_MIN, INT_MAX, "\x1b[2147483647;-2147483648H"},  // no number is cut short
  };
  for (const Case& c : cases) {
    TheHost.Stdout.clear();
    ConsoleGoto(c.Column, c.Line);
    EXPECT_EQ(TheHost.Stdout, c.Sequence) << c.Column << ", " << c.Line;
  }
}

TEST_F(MenuNavigationTest, TheQuitKeysEndTheProgram) {
  ShowMenu(3);
  for (const char* key : {"type 0x61", "type 0x01"}) {
    SCOPED_TRACE(key);
    // The program has ended once by the second round, so the mouse and the text layer are started
    // again as SetUp does.
    MouseStart();
    ConsoleWrite("\x1b[1v");
    // The exit code 0 tells a quit by the key from a script that ran out, which gives 124.
    EXPECT_EQ(RunLoop(std::string("move 600 350\nwait 2\n") + key + "\nwait 3\n"), 0);
  }
}

}  // namespace
