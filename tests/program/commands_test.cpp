// The button commands: page turning, the slideshow, the help text and quit.
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/data_area.h"
#include "base/input.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "menu/index_picture.h"
#include "menu/menu_commands.h"
#include "menu_fixture.h"

using namespace menutest;

namespace {

constexpr const char* LongWait = "wait 1000000\n";

// Console row (0-based) as text, empty cells left out, trailing blanks cut.
std::string RowText(int row) {
  // Codes of 0x80 and above are dropped as well, so only the ASCII part of a row can be compared.
  std::string text;
  for (const TextCell& cell : Console().Cells[row]) {
    if (cell.Code != 0 && cell.Code < 0x80) text += static_cast<char>(cell.Code);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Level 31 is the full menu palette. The product is taken before the division, which rounds down:
// a component of 10 at level 15 must be 150 / 31 = 4.
bool PaletteAtLevel(int level) {
  for (int entry = 0; entry < 16; ++entry) {
    for (int c = 0; c < 3; ++c) {
      if (Machine().Palette[entry][c] != MenuPalette[entry * 3 + c] * level / 31) return false;
    }
  }
  return true;
}

class CommandsTest : public MenuTest {
 protected:
  // A failed assertion here ends only this helper; the calling test records the failure and runs
  // on.
  void ShowMenu() { ASSERT_EQ(Run(LongWait, ShowMenuPage), -1); }
  // The tests expect -1 when the command returns, 124 when the script runs out while the help is
  // still open, and the program's exit code, 0, after quit.
  int Command(std::int16_t command, const std::string& script = LongWait) {
    return Run(script, [command] { ButtonCommand(command); });
  }
};

TEST_F(CommandsTest, PageTurningStaysWithinTheLastPageAndDoesNotFade) {
  struct Case {
    int Items;
    std::vector<std::pair<int, int>> Steps;  // command, page after it
  };
  // A page holds 20 items, so 20 still fit on page 0, 21 need page 1 and 41 need page 2. Command 1
  // turns forward and 0 back; a step past either end leaves the page as it was.
  const Case cases[] = {
      {0, {{1, 0}, {0, 0}}},
      {20, {{1, 0}, {0, 0}}},
      {21, {{1, 1}, {1, 1}, {0, 0}, {0, 0}}},
      {41, {{1, 1}, {1, 2}, {1, 2}, {0, 1}, {0, 0}}},
  };
  SaveBackground();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Items) + " items");
    // Page pictures left by the previous case would satisfy the file check below without anything
    // being drawn.
    for (int page = 0; page < 3; ++page) std::filesystem::remove("cats.lst" + std::to_string(page) + ".pi");
    MakeCatalogue(c.Items, 1, 1);
    MenuPage = 0;
    ShowMenu();
    int shown = GraphicsPage;
    for (auto [command, page] : c.Steps) {
      TheHost.ClearRecord();
      int before = MenuPage;
      // The values 2 and 3 differ from the reset values -1 and 0, so a reset and an untouched
      // cursor can be told apart.
      CursorCol = 2;
      CursorRow = 3;
      ASSERT_EQ(Command(static_cast<std::int16_t>(command)), -1);
      EXPECT_EQ(MenuPage, page);
      // A new page resets the cursor cell so that the loop draws it afresh.
      EXPECT_EQ(CursorCol, page != before ? -1 : 2);
      EXPECT_EQ(CursorRow, page != before ? 0 : 3);
      EXPECT_TRUE(HostFileExists("cats.lst" + std::to_string(page) + ".pi"));
      EXPECT_EQ(GraphicsPage, shown);
      EXPECT_EQ(Machine().DisplayPage, shown);
      EXPECT_EQ(TheHost.BlackFrames, 0);
      EXPECT_TRUE(Machine().PointerShown);
    }
    EXPECT_FALSE(HostFileExists("cats.lst3.pi"));
  }
}

class SlideshowTest : public CommandsTest {
 protected:
  // 23 menu items after an opening picture; items 0, 2, 3 and 22 have
  // pictures of colours 3, 4, 5 and 6. Page 1 is shown from page 1.
  void SetUp() override {
    CommandsTest::SetUp();
    SaveBackground();
    MakeCatalogue(23, 0, 1);
    ASSERT_EQ(SavePicture("open00.pi", MakePicture(640, 400, [](int, int) { return 12; })), 0);
    const std::pair<int, int> pictures[] = {{0, 3}, {2, 4}, {3, 5}, {22, 6}};
    for (auto [item, colour] : pictures) SaveSolidItem(FirstMenuItem + item, colour);
    // After two showings the menu is on graphics page 1, as asserted below, so the slideshow's
    // return to page 0 is a visible change.
    ShowMenu();
    ShowMenu();
    ASSERT_EQ(Command(1), -1);
    ASSERT_EQ(GraphicsPage, 1);
    ASSERT_EQ(MenuPage, 1);
    // Frames of the setup must not count among the colours the tests compare.
    TheHost.ClearRecord();
  }
};

TEST_F(SlideshowTest, ShowsEveryMenuItemFromTheFirstAndComesBackToThePageOnPageZero) {
  ASSERT_EQ(Command(2), -1);
  // Items without a picture add no colour, and neither does the opening picture's 12. The list
  // starts at item 0 although page 1 was on show, and 0 stands before and after the pictures.
  EXPECT_EQ(TheHost.ShownColours, (std::vector<int>{0, 3, 4, 5, 6, 0}));
  EXPECT_EQ(MenuPage, 1);
  EXPECT_EQ(GraphicsPage, 0);
  EXPECT_EQ(Machine().DisplayPage, 0);
  EXPECT_EQ(PagePixel(0, 300, 100), 6);  // item 22's thumbnail in cell 2 of page 1
  EXPECT_TRUE(PaletteAtLevel(31));
  EXPECT_EQ(std::memcmp(CurrentPalette, MenuPalette, 48), 0);
  EXPECT_TRUE(Machine().PointerShown);
}

TEST_F(SlideshowTest, AHeldKeyOrButtonStopsItAfterThePictureShown) {
  for (const char* hold : {"hold return", "hold up", "down left"}) {
    SCOPED_TRACE(hold);
    TheHost.ClearRecord();
    ASSERT_EQ(Command(2, std::string(hold) + "\n" + LongWait), -1);
    EXPECT_EQ(TheHost.ShownColours, (std::vector<int>{0, 3, 0}));
    EXPECT_EQ(GraphicsPage, 0);
    // The scripts leave their key or button down; it is released so that the next round is stopped
    // by its own hold alone.
    MachineSetKey(KeyReturn, false);
    MachineSetKey(KeyUp, false);
    MachineSetButtons(0);
  }
}

TEST_F(CommandsTest, ASlideshowWithoutMenuItemsStillFadesBackToPageZero) {
  SaveBackground();
  MakeCatalogue(0, 0, 1);
  ShowMenu();
  ShowMenu();
  ASSERT_EQ(GraphicsPage, 1);
  TheHost.ClearRecord();
  ASSERT_EQ(Command(2), -1);
  EXPECT_EQ(GraphicsPage, 0);
  EXPECT_EQ(Machine().DisplayPage, 0);
  // Even with no picture to show, the way back passes through black frames.
  EXPECT_GT(TheHost.BlackFrames, 0);
  EXPECT_TRUE(PaletteAtLevel(31));
}

class HelpTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    SaveBackground();
    MakeCatalogue(3);
    ShowMenu();
    // Set to 0 so that the -1 found later must come from the help command.
    LoadResult = 0;
  }
};

TEST_F(HelpTest, ShowsTheHelpFileOverTheDimmedMenuUntilSpaceOrReturn) {
  WriteHostFile("pxa.hlp", "Help for the gallery\r\nsecond line\r\n");
  ShowPointer();
  // The script ends with no key pressed, which leaves the help open and lets the dimmed state be
  // examined; the second run below starts the command anew and closes it.
  ASSERT_EQ(Command(3, "wait 200\n"), 124);  // still reading
  EXPECT_FALSE(Machine().PointerShown) << "hidden while the command runs";
  EXPECT_EQ(RowText(0), "Help for the gallery");
  EXPECT_EQ(RowText(1), "second line");
  EXPECT_EQ(LoadResult, -1);
  EXPECT_EQ(Machine().DisplayPage, GraphicsPage);
  EXPECT_TRUE(PaletteAtLevel(15));

  ASSERT_EQ(Command(3, "wait 10\npress return\nwait 200\n"), -1);
  EXPECT_EQ(RowText(0), "");
  EXPECT_EQ(LoadResult, -1);
  EXPECT_EQ(MenuPage, 0);
  EXPECT_TRUE(PaletteAtLevel(31));
  EXPECT_TRUE(Machine().PointerShown);
}

// The help file is not looked up along the search path; where the current
// directory has none, one line says so over the dimmed menu, the viewer
// closes as a document does, and the program goes on.
TEST_F(HelpTest, WithoutAHelpFileALineSaysSoAndTheMenuGoesOn) {
  // The file in docs is a decoy: if the search path were followed, row 0 would read "help".
  std::filesystem::create_directory("docs");
  WriteHostFile("docs/pxa.hlp", "help\r\n");
  SearchPath.Assign("docs");
  ASSERT_EQ(Command(3, "wait 100\n"), 124);
  EXPECT_EQ(RowText(0), "pxa.hlp (no help file)");
  EXPECT_TRUE(PaletteAtLevel(15));
  ASSERT_EQ(Command(3, "wait 10\npress space\nwait 200\n"), -1);
  EXPECT_EQ(RowText(0), "");
  EXPECT_TRUE(PaletteAtLevel(31));
}

// Numbers outside the bar's five commands (-1 is the row-0 area between the
// buttons) change nothing but show the pointer again.
TEST_F(CommandsTest, OtherNumbersOnlyHideAndShowThePointer) {
  SaveBackground();
  MakeCatalogue(41);
  ShowMenu();
  // Set by hand, without drawing page 1, so the absence of cats.lst1.pi below shows that the
  // command drew nothing. With 41 items a turn either way would have been possible.
  MenuPage = 1;
  for (std::int16_t command : {std::int16_t{-1}, std::int16_t{5}, std::int16_t{-32768}}) {
    SCOPED_TRACE(command);
    // Hidden beforehand, so that a pointer on show afterwards is the command's doing.
    HidePointer();
    TheHost.ClearRecord();
    int shown = GraphicsPage;
    ASSERT_EQ(Command(command), -1);
    EXPECT_TRUE(Machine().PointerShown);
    EXPECT_EQ(MenuPage, 1);
    EXPECT_EQ(GraphicsPage, shown);
    EXPECT_TRUE(TheHost.ShownColours.empty()) << "no frame waited for";
    EXPECT_FALSE(HostFileExists("cats.lst1.pi")) << "no page drawn";
  }
}

TEST_F(CommandsTest, QuitRestoresTheMachineAndEndsWithCodeZero) {
  SaveBackground();
  MakeCatalogue(3);
  ShowMenu();
  // The second showing puts page 1 on display, and the pointer is shown as well, so that quit has
  // something to undo.
  ShowMenu();
  ASSERT_EQ(Machine().DisplayPage, 1);
  ShowPointer();

  // Here 0 is the program's exit code: the command ends the program and does not return, which
  // would give -1.
  EXPECT_EQ(Command(4), 0);

  EXPECT_FALSE(Machine().MouseStarted);
  EXPECT_FALSE(Machine().PointerShown);
  EXPECT_EQ(Machine().DisplayPage, 0);
  EXPECT_EQ(Machine().DrawPage, 0);
  EXPECT_EQ(Machine().KeyboardMode, 0x0300);
  EXPECT_FALSE(Console().TextLayerActive);
}

}  // namespace
