// The document viewer on the screen: scrolling limits, one line a pass,
// the ways out, and the panning that comes first.
#include "base/input.h"
#include "doc_fixture.h"
#include "machine/dos.h"
#include "present/doc_viewer.h"

namespace {

struct ScrollCase {
  const char* Name;
  std::function<void()> ForwardOn, ForwardOff, BackOn, BackOff;
};

// Forward stops with the last line on row 24, back with the first on row 1.
TEST_F(DocTest, ThirtyLinesScrollSixForwardAndBackToTheFirst) {
  const ScrollCase cases[] = {
      {"keys", HoldKey(KeyDown), ReleaseKey(KeyDown), HoldKey(KeyUp), ReleaseKey(KeyUp)},
      {"buttons", SetButtons(1), SetButtons(0), SetButtons(2), SetButtons(0)},
  };
  WriteNumbered("t.doc", 30);
  for (const ScrollCase& c : cases) {
    FreshTextLayer();
    std::vector<std::string> initial, forward, back;
    std::uint64_t start = Host.Frame();
    CaptureAt(start + 2, initial);
    Host.At(start + 3, c.ForwardOn);  // held for half a second: far more than six lines' time
    Host.At(start + 33, c.ForwardOff);
    CaptureAt(start + 34, forward);
    Host.At(start + 35, c.BackOn);
    Host.At(start + 65, c.BackOff);
    CaptureAt(start + 66, back);
    Host.At(start + 67, HoldKey(KeyReturn));
    ShowDocument(Path("t.doc"));
    MachineSetKey(KeyReturn, false);
    EXPECT_EQ(initial, Numbered(0, 30)) << c.Name;
    EXPECT_EQ(forward, Numbered(6, 30)) << c.Name;
    EXPECT_EQ(back, Numbered(0, 30)) << c.Name;
  }
}

// A tap of two frames (a key or a short press of a button) moves one line;
// held, the text moves on after a quarter second, one line per frame.
TEST_F(DocTest, ATapMovesOneLineAndAHoldOneLinePerFrame) {
  const ScrollCase cases[] = {
      {"down key", HoldKey(KeyDown), ReleaseKey(KeyDown), HoldKey(KeyUp), ReleaseKey(KeyUp)},
      {"buttons", SetButtons(1), SetButtons(0), SetButtons(2), SetButtons(0)},
  };
  WriteNumbered("help.doc", 37);
  for (const ScrollCase& c : cases) {
    FreshTextLayer();
    std::vector<std::string> forward, held, back;
    std::uint64_t start = Host.Frame();
    Host.At(start + 2, c.ForwardOn);
    Host.At(start + 4, c.ForwardOff);
    CaptureAt(start + 6, forward);
    Host.At(start + 7, c.ForwardOn);  // held for 25 frames: a line, 15 frames' pause, 9 more
    Host.At(start + 32, c.ForwardOff);
    CaptureAt(start + 34, held);
    Host.At(start + 35, c.BackOn);
    Host.At(start + 37, c.BackOff);
    CaptureAt(start + 39, back);
    Host.At(start + 40, HoldKey(KeyReturn));
    ShowDocument(Path("help.doc"));
    MachineSetKey(KeyReturn, false);
    EXPECT_EQ(forward, Numbered(1, 37)) << c.Name;
    EXPECT_EQ(held, Numbered(11, 37)) << c.Name;
    EXPECT_EQ(back, Numbered(10, 37)) << c.Name;
  }
}

TEST_F(DocTest, ShortDocumentNeverScrolls) {
  WriteNumbered("s.doc", 10);
  std::vector<std::string> afterDown, afterUp;
  std::uint64_t start = Host.Frame();
  Host.At(start + 2, HoldKey(KeyDown));
  CaptureAt(start + 5, afterDown);
  Host.At(start + 5, ReleaseKey(KeyDown));
  Host.At(start + 6, SetButtons(2));
  CaptureAt(start + 9, afterUp);
  Host.At(start + 9, SetButtons(3));
  ShowDocument(Path("s.doc"));
  EXPECT_EQ(afterDown, Numbered(0, 10));
  EXPECT_EQ(afterUp, Numbered(0, 10));
}

// Holding the left button and the down key together scrolls exactly as far
// as either alone in the same time: one line per pass.
TEST_F(DocTest, LeftButtonAndDownKeyTogetherMoveOneLineAPass) {
  const std::pair<const char*, std::vector<std::function<void()>>> cases[] = {
      {"down key", {HoldKey(KeyDown)}},
      {"left button", {SetButtons(1)}},
      {"both", {HoldKey(KeyDown), SetButtons(1)}},
  };
  WriteNumbered("m.doc", 300);
  std::vector<std::string> firstRows[3];
  for (int i = 0; i < 3; ++i) {
    ResetMachine();
    FreshTextLayer();
    std::uint64_t start = Host.Frame();
    for (const auto& press : cases[i].second) Host.At(start + 2, press);
    Host.At(start + 3, [] {
      MachineSetKey(KeyDown, false);
      MachineSetButtons(0);
    });
    CaptureAt(start + 4, firstRows[i]);
    Host.At(start + 5, HoldKey(KeySpace));
    ShowDocument(Path("m.doc"));
    ASSERT_EQ(firstRows[i].size(), 24u);
  }
  EXPECT_NE(firstRows[0][0], NumberedLine(0)) << "no scrolling at all";
  EXPECT_NE(firstRows[0][23], NumberedLine(299)) << "reached the end: the comparison shows nothing";
  EXPECT_EQ(firstRows[1], firstRows[0]);
  EXPECT_EQ(firstRows[2], firstRows[0]);
}

struct ExitCase {
  const char* Name;
  std::vector<std::function<void()>> Before;  // held from the start; must not end it
  std::function<void()> Exit;
  int EndFrame;  // after the start; a scroll step seen with the exit ends on its retrace
};

TEST_F(DocTest, BothButtonsSpaceAndReturnEndItOthersNever) {
  const ExitCase cases[] = {
      {"both buttons", {}, SetButtons(3), 10},
      {"space", {}, HoldKey(KeySpace), 10},
      {"return", {}, HoldKey(KeyReturn), 10},
      {"arrows, then space", {HoldKey(KeyUp), HoldKey(KeyDown), HoldKey(KeyLeft), HoldKey(KeyRight)},
       HoldKey(KeySpace), 11},
  };
  WriteNumbered("e.doc", 40);
  for (const ExitCase& c : cases) {
    ResetMachine();
    std::uint64_t start = Host.Frame();
    for (const auto& press : c.Before) Host.At(start + 2, press);
    Host.At(start + 10, c.Exit);
    ShowDocument(Path("e.doc"));
    EXPECT_EQ(Host.Frame(), start + c.EndFrame) << c.Name;
  }
}

// The press that opened the viewer is not taken as its first command.
TEST_F(DocTest, WaitsForTheOpeningPressToBeLetGo) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"space", HoldKey(KeySpace)},
      {"both buttons", SetButtons(3)},
      {"left button", SetButtons(1)},
  };
  WriteNumbered("w.doc", 40);
  for (const auto& [name, press] : cases) {
    ResetMachine();
    FreshTextLayer();
    press();
    std::vector<std::string> rows;
    std::uint64_t start = Host.Frame();
    Host.At(start + 5, [] {
      MachineSetButtons(0);
      MachineSetKey(KeySpace, false);
    });
    CaptureAt(start + 7, rows);
    Host.At(start + 8, HoldKey(KeyReturn));
    ShowDocument(Path("w.doc"));
    EXPECT_EQ(Host.Frame(), start + 8) << name;
    EXPECT_EQ(rows, Numbered(0, 40)) << name;
  }
}

TEST_F(DocTest, EmptyDocumentShowsNothing) {
  WriteFile("n.doc", "");
  ConsoleWrite("kept");
  std::vector<std::string> rows;
  std::uint64_t start = Host.Frame();
  Host.At(start + 2, HoldKey(KeyDown));
  CaptureAt(start + 4, rows);
  Host.At(start + 5, SetButtons(3));
  ShowDocument(Path("n.doc"));
  std::vector<std::string> expected(24);
  expected[0] = "kept";
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(Host.Frame(), start + 5);
}

// With a picture on the screen the user pans first; the text follows.
TEST_F(DocTest, PansThePictureBeforeTheText) {
  MakePicture("p", 704, 496);
  WriteNumbered("p.doc", 5);
  ShowPicture("p");
  ASSERT_EQ(LoadResult, 0);
  std::vector<std::string> whilePanning, afterPanning;
  std::vector<int> paletteWhilePanning, paletteAfter;
  std::uint64_t start = Host.Frame();
  Host.At(start + 2, HoldKey(KeyUp));
  CaptureAt(start + 3, whilePanning);
  Host.At(start + 3, [&] { paletteWhilePanning = HardwarePalette(); });
  Host.At(start + 4, HoldKey(KeySpace));  // ends panning
  Host.At(start + 6, [] {
    MachineSetKey(KeySpace, false);
    MachineSetKey(KeyUp, false);
  });
  CaptureAt(start + 8, afterPanning);
  Host.At(start + 8, [&] { paletteAfter = HardwarePalette(); });
  Host.At(start + 9, HoldKey(KeyReturn));

  ShowDocument(Path("p.doc"));

  EXPECT_EQ(whilePanning, std::vector<std::string>(24));
  EXPECT_EQ(paletteWhilePanning, Scaled(PicturePalette, 31));
  EXPECT_EQ(afterPanning, Numbered(0, 5));
  EXPECT_EQ(paletteAfter, Scaled(PicturePalette, 15));
  EXPECT_TRUE(ViewShows(4, 96 - 3 * 16, 704, 496)) << "panned up three steps";
}

}  // namespace
