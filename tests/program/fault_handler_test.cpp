// Handlers that go wrong, run through the shipped command interpreter: one
// that fails, one whose command does not exist, and one that takes its time.
// The program waits for each to end and then opens the item as usual.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "base/data_area.h"
#include "base/input.h"
#include "machine/machine.h"
#include "present/open_item.h"
#include "present/picture_show.h"
#include "present_fixture.h"

namespace {


class FaultHandlerTest : public PresentTest {
 protected:
  void SetUp() override {
    PresentTest::SetUp();
    ShowMenuOnPageZero();
    Host.SetEnvironment({std::string("COMSPEC=") + PXAVU_SOURCE_DIR + "/tools/dos-shell"});
    Host.TrustHandlers(true);
  }
  std::string ReadBack(const std::string& name) {
    std::ifstream file(Dir + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  bool MenuIsBack() {
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        if (ShownPixel(x, y) != MenuPattern(x, y)) return false;
      }
    }
    return true;
  }
};

struct HandlerCase {
  const char* What;
  std::string Command;  // the handler's command; "DIR" stands for the test folder
  const char* Log;      // what it leaves in DIR/log (the file name ends the command line)
};

TEST_F(FaultHandlerTest, TheProgramWaitsForTheHandlerAndTheItemStillOpens) {
  // Handlers are programs with their arguments; these are small scripts.
  WriteFile("fails", "#!/bin/sh\necho ran >>" + Dir + "/log\nexit 3\n");
  WriteFile("slow", "#!/bin/sh\nsleep 0.3\necho ran \"$@\" >>" + Dir + "/log\n");
  for (const char* script : {"fails", "slow"}) chmod((Dir + "/" + script).c_str(), 0755);
  const HandlerCase cases[] = {
      {"a handler that fails", "DIR/fails", "ran\n"},
      {"a handler that does not exist", "DIR/no-such-cmd", ""},
      {"a handler that takes its time", "DIR/slow", "ran item.txt\n"},
  };
  MakePicture("item", 640, 400);
  WriteFile("item.txt", "");
  for (const HandlerCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::remove((Dir + "/log").c_str());
    std::string command = c.Command;
    for (std::size_t at; (at = command.find("DIR")) != std::string::npos;) command.replace(at, 3, Dir);
    ASSERT_LE(command.size(), 50u) << "a title holds 50 bytes";
    HandlerCount = 1;
    ItemNames[0].Assign(".txt");
    ItemTitles[0].Assign(command);
    // The show begins with the first read of the retrace port, once the
    // handler has ended (a slow one takes frames of its own).
    std::string logAtFirstFade = "(no fade)";
    bool fadeSeen = false;
    bool pictureShown = false;
    Host.OnPortRead = [&] {
      if (std::exchange(fadeSeen, true)) return;
      logAtFirstFade = ReadBack("log");
      std::uint64_t start = Host.Frame();
      Host.At(start + 68, [&] { pictureShown = ViewShows(0, 0, 640, 400); });
      Host.At(start + 70, HoldKey(KeySpace));
      Host.At(start + 72, ReleaseKey(KeySpace));
    };

    OpenItem("item");

    ASSERT_EQ(Host.Executed.size(), 1u);
    EXPECT_EQ(Host.Executed[0].second, "/C " + command + " item.txt");
    Host.Executed.clear();
    EXPECT_EQ(logAtFirstFade, c.Log) << "the picture came up before the handler ended";
    EXPECT_TRUE(pictureShown);
    EXPECT_TRUE(MenuIsBack());
    EXPECT_EQ(HardwarePalette(), Scaled(MenuTestPalette, 31));
    Host.OnPortRead = nullptr;
  }
}

}  // namespace
