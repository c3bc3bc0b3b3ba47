// Opening an item from the menu: its handlers, its picture, its document or
// the panning, and the menu page brought back.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "base/data_area.h"
#include "base/input.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "present/open_item.h"
#include "present/picture_show.h"
#include "present_fixture.h"

namespace {


struct Input {
  int Frame;  // counted from the call
  std::function<void()> Action;
};

// What the user sees at one moment of the show.
struct Look {
  int Frame;
  int Column, Line;  // the picture's view, or -1 for the menu page
  int Level;         // of the picture's palette, or the menu's when the menu shows
  const char* Row1;  // the text layer's first row
};

struct OpenCase {
  const char* Name;
  int Width, Height;  // 0: no picture
  bool Document, HandledFile;
  std::vector<Input> Script;
  Look During;
  int Frames;            // the whole call
  const char* FinalRow1; // cleared when a picture or the document was shown
};

const OpenCase OpenCases[] = {
    // 6 + 4 scroll-in steps; panned up twice, then the document over it.
    {"picture_and_document", 704, 496, true, false,
     {{75, HoldKey(KeyUp)}, {77, ReleaseKey(KeyUp)}, {78, HoldKey(KeySpace)}, {80, ReleaseKey(KeySpace)},
      {83, HoldKey(KeyReturn)}},
     {82, 4, 64, 15, "line 000"}, 83 + 16 + 32, ""},  // the fade-out from the dimmed level 15
    {"picture_only", 640, 400, false, false, {{70, HoldKey(KeySpace)}}, {68, 0, 0, 31, ""}, 70 + 64, ""},
    {"large_picture_only", 704, 496, false, false, {{75, SetButtons(2)}, {76, SetButtons(3)}},
     {75, 4, 96, 31, ""}, 77 + 64, ""},
    {"document_only", 0, 0, true, false, {{4, HoldKey(KeySpace)}}, {3, -1, 0, 15, "line 000"}, 4 + 32, ""},
    {"only_a_handled_file", 0, 0, false, true, {}, {2, -1, 0, 0, "label"}, 32, "label"},
};

class OpenItemTest : public PresentTest {
 protected:
  void SetUp() override {
    PresentTest::SetUp();
    // The menu page is up on page 0, as after start-up.
    ShowMenuOnPageZero();
    ConsoleWrite("label");
    // An interpreter that notes every command tail it gets, one line each.
    WriteFile("rec", "#!/bin/sh\nprintf '%s|' \"$@\" >> " + Dir + "/log\necho >> " + Dir + "/log\n");
    chmod((Dir + "/rec").c_str(), 0755);
    Host.SetEnvironment({"PATH=/bin", "COMSPEC=" + Dir + "/rec"});
    Host.TrustHandlers(true);
  }
  void AddHandler(const char* extension, const char* command) {
    ItemNames[HandlerCount].Assign(extension);
    ItemTitles[HandlerCount].Assign(command);
    ++HandlerCount;
  }
  std::string ReadBack(const std::string& name) {
    std::ifstream file(Dir + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  ::testing::AssertionResult MenuIsBack() {
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        if (ShownPixel(x, y) != MenuPattern(x, y))
          return ::testing::AssertionFailure() << "menu page differs at " << x << ", " << y;
      }
    }
    return ::testing::AssertionSuccess();
  }
};

class OpenCaseTest : public OpenItemTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(OpenCaseTest, ShowsWhatTheItemHasAndReturnsToTheMenu) {
  const OpenCase& c = OpenCases[std::get<0>(GetParam())];
  SoftScroll = std::get<1>(GetParam());
  AddHandler(".txt", "view");
  if (c.Width > 0) MakePicture("item", c.Width, c.Height);
  if (c.Document) WriteFile("item.doc", "line 000\r\nline 001\r\n");
  if (c.HandledFile) WriteFile("item.txt", "text");
  std::uint64_t start = Host.Frame();
  for (const Input& input : c.Script) Host.At(start + input.Frame, input.Action);
  bool sawExpected = false;
  std::string seen;
  Host.At(start + c.During.Frame, [&] {
    const Look& look = c.During;
    ::testing::AssertionResult view = look.Column < 0 ? MenuIsBack() : ViewShows(look.Column, look.Line, c.Width, c.Height);
    std::vector<int> palette = Scaled(look.Column < 0 ? MenuTestPalette : PicturePalette, look.Level);
    seen = std::string(view.message()) + " row 1 \"" + RowText(1) + "\"";
    sawExpected = view && HardwarePalette() == palette && RowText(1) == look.Row1;
  });

  OpenItem("item");

  EXPECT_TRUE(sawExpected) << seen;
  EXPECT_EQ(Host.Frame(), start + c.Frames);
  EXPECT_EQ(GraphicsPage, 0);
  EXPECT_EQ(Machine().DisplayPage, 0);
  EXPECT_EQ(Machine().DrawPage, 0);
  EXPECT_TRUE(MenuIsBack());
  EXPECT_EQ(0, std::memcmp(CurrentPalette, MenuTestPalette, 48));
  EXPECT_EQ(HardwarePalette(), Scaled(MenuTestPalette, 31));
  EXPECT_EQ(RowText(1), c.FinalRow1);
  EXPECT_EQ(Host.Executed.size(), c.HandledFile ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(BothScrolls, OpenCaseTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(OpenCases))), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(OpenCases[std::get<0>(info.param)].Name) +
                                  (std::get<1>(info.param) ? "_soft" : "_firmware");
                         });

// Every handler with a file runs, in catalogue order, before the picture.
TEST_F(OpenItemTest, HandlersRunInCatalogueOrderWithTheirTails) {
  AddHandler(".txt", "view -a");
  AddHandler(".zip", "unzip");
  AddHandler(".mag", "conv");
  WriteFile("item.txt", "");
  WriteFile("item.mag", "");
  MakePicture("item", 640, 400);
  std::string logAtFade;
  Host.OnPortRead = [&] {
    if (logAtFade.empty()) logAtFade = ReadBack("log") + "#";
  };
  Host.At(Host.Frame() + 70, HoldKey(KeySpace));

  OpenItem("item");

  std::string interpreter = Dir + "/rec";
  std::vector<std::pair<std::string, std::string>> expected = {{interpreter, "/C view -a item.txt"},
                                                               {interpreter, "/C conv item.mag"}};
  EXPECT_EQ(Host.Executed, expected);
  EXPECT_EQ(logAtFade, "/C|view|-a|item.txt|\n/C|conv|item.mag|\n#");
}

TEST_F(OpenItemTest, WithoutAnInterpreterNothingRunsAndTheItemStillOpens) {
  Host.SetEnvironment({"PATH=/bin"});
  AddHandler(".txt", "view");
  WriteFile("item.txt", "");
  MakePicture("item", 640, 400);
  std::uint64_t start = Host.Frame();
  Host.At(start + 70, HoldKey(KeySpace));
  OpenItem("item");
  EXPECT_TRUE(Host.Executed.empty());
  EXPECT_EQ(Host.Frame(), start + 70 + 64);
  EXPECT_TRUE(MenuIsBack());
}

TEST_F(OpenItemTest, AnInterpreterThatCannotStartIsIgnored) {
  Host.SetEnvironment({"COMSPEC=" + Dir + "/missing"});
  AddHandler(".txt", "view");
  WriteFile("item.txt", "");
  OpenItem("item");
  EXPECT_EQ(Host.Executed.size(), 1u);
  EXPECT_TRUE(MenuIsBack());
  EXPECT_EQ(HardwarePalette(), Scaled(MenuTestPalette, 31));
}

// The interpreter shipped for POSIX hosts runs the handler's program with
// the handler line's words as its arguments.
TEST_F(OpenItemTest, ShippedInterpreterRunsTheHandlerLine) {
  Host.SetEnvironment({std::string("COMSPEC=") + PXAVU_SOURCE_DIR + "/tools/dos-shell"});
  std::string command = Dir + "/rec -v";
  AddHandler(".txt", command.c_str());
  WriteFile("item.txt", "");
  OpenItem("item");
  EXPECT_EQ(ReadBack("log"), "-v|item.txt|\n");
}

// The words after /C are run as they are: no shell reads them.
TEST(ShippedInterpreterTest, RunsTheWordsAsAProgramAndItsArguments) {
  std::string shell = std::string(PXAVU_SOURCE_DIR) + "/tools/dos-shell";
  struct Case {
    const char* Words;  // as the test's shell passes them to dos-shell
    int ExitCode;
  };
  const Case cases[] = {
      {"/c false", 1},
      {"/C test a = a", 0},
      {"/C test 'a;b' = 'a;b'", 0},
      {"/C test '$(echo x)' = '$(echo x)'", 0},
      {"/C true ';' exit 3", 0},
      {"/C", 0},
      {"-c true", 2},
      {"true", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::system((shell + " " + c.Words + " 2>/dev/null").c_str()) >> 8, c.ExitCode) << c.Words;
  }
}

}  // namespace
