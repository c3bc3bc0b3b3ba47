// The window and a collection's handlers, in-process on SDL's dummy video
// driver: the first handler asks, on the screen, and runs only on "Run"
// (remembered for the list file and exactly its handler lines) by key or
// mouse; while a handler runs the window goes on, Escape ends the
// handler's whole group, and closing ends it before the program quits.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "base/data_area.h"
#include "host/shared/consent_prompt.h"
#include "machine/dos.h"
#include "machine/sjis.h"
#include "sdl_host_fixture.h"
#include "support/console_text.h"
#include "window_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class WindowHandlers : public WindowHost {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path.empty());
    setenv("XDG_STATE_HOME", (folder_.Path + "/state").c_str(), 1);
    ListPath.Assign("t.lst");
    HandlerCount = 1;
    ItemNames[0].Assign(".txt");
    ItemTitles[0].Assign("view");
    // The handler notes that it ran.
    WriteScript("rec", "echo ran >> '" + folder_.Path + "/log'\n");
  }
  void TearDown() override {
    WindowHost::TearDown();
    unsetenv("XDG_STATE_HOME");
    HandlerCount = 0;
  }
  void WriteScript(const std::string& name, const std::string& body) {
    std::ofstream(folder_.Path + "/" + name) << "#!/bin/sh\n" << body;
    chmod((folder_.Path + "/" + name).c_str(), 0755);
  }
  // The window goes, the state stays for the next one.
  void CloseWindow() { WindowHost::TearDown(); }
  // Starts the handler as the program would, while `user` acts after a
  // moment; the start's result, and in seconds how long it took.
  std::uint16_t StartWhile(const std::function<void()>& user, int afterMilliseconds = 300,
                           double* seconds = nullptr) {
    std::thread thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(afterMilliseconds));
      user();
    });
    auto start = Clock::now();
    std::uint16_t result = host_->ProgramStart(folder_.Path + "/rec", "/C view item.txt");
    if (seconds != nullptr) *seconds = SecondsSince(start);
    thread.join();
    if (result == DosOk) DrainProgram();
    return result;
  }
  void DrainProgram() {
    char buffer[256];
    std::size_t count = 0;
    while (host_->ProgramOutput(buffer, sizeof buffer, count)) host_->Poll(PollKind::ProgramRuns);
  }
  int Runs() {
    std::string log = FileText(folder_.Path + "/log");
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
  }
  static std::function<void()> Key(SDL_Keycode key) {
    return [key] { PushKey(key, true); };
  }
  // A click on the question's Run button (the window is the screen at scale 1).
  static std::function<void()> ClickRun() {
    return [] {
      std::vector<HandlerLine> lines = {{".txt", std::string(ItemTitles[0].View())}};
      PromptButton run = DrawConsentPrompt("t.lst", lines).Run;
      PushButton(SDL_BUTTON_LEFT, true, run.X + run.Width / 2, run.Y + run.Height / 2);
    };
  }

  TempFolder folder_{"pxavu-window-handlers"};
};

TEST_F(WindowHandlers, TheFirstHandlerAsksAndRunIsRememberedForTheseLines) {
  alarm(120);
  const std::string store = folder_.Path + "/state/pxavu/handlers-agreed";
  const struct {
    const char* What;
    const char* Command;         // the list's handler command for this run
    std::function<void()> User;  // what the user does once the question is up
    bool Runs, Asked;
  } runs[] = {
      {"Don't run by N", "view", Key(SDLK_n), false, true},
      {"Don't run by Escape", "view", Key(SDLK_ESCAPE), false, true},
      {"Run by Y", "view", Key(SDLK_y), true, true},
      {"agreed before: no question", "view", Key(SDLK_n), true, false},
      {"the handler line changed: asked again, Run by the mouse", "view -x", ClickRun(), true, true},
      {"agreed to the new line", "view -x", Key(SDLK_n), true, false},
      {"Run by Return", "view -y", Key(SDLK_RETURN), true, true},
  };
  int ran = 0;
  for (const auto& run : runs) {
    SCOPED_TRACE(run.What);
    Open(1);
    ItemTitles[0].Assign(run.Command);
    double seconds = 0;
    std::uint16_t result = StartWhile(run.User, run.Asked ? 300 : 1500, &seconds);
    EXPECT_EQ(result, run.Runs ? DosOk : DosFileNotFound);
    EXPECT_EQ(Runs(), ran += run.Runs);
    if (run.Asked) {
      EXPECT_GE(seconds, 0.25) << "it ran before the user answered";
    } else {
      EXPECT_LT(seconds, 1.2) << "it waited for an answer";
    }
    if (!run.Runs) {
      // The answer holds for the rest of the run: no second question.
      auto again = Clock::now();
      EXPECT_EQ(host_->ProgramStart(folder_.Path + "/rec", "/C view other.txt"), DosFileNotFound);
      EXPECT_LT(SecondsSince(again), 0.2);
    }
    CloseWindow();
  }
  EXPECT_NE(FileText(store).find("t.lst .txt%09view%20-y%0A"), std::string::npos) << FileText(store);
  alarm(0);
}

// A key pressed before the question came up does not answer it; closing
// the window answers "Don't run", and the quit follows at the next poll.
TEST_F(WindowHandlers, OnlyWhatComesAfterTheQuestionAnswersIt) {
  alarm(60);
  Open(1);
  PushKey(SDLK_y, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(StartWhile(Key(SDLK_ESCAPE)), DosFileNotFound);
  EXPECT_EQ(Runs(), 0);
  CloseWindow();

  Open(1);
  EXPECT_EQ(StartWhile([] {
              SDL_Event close{};
              close.type = SDL_WINDOWEVENT;
              close.window.event = SDL_WINDOWEVENT_CLOSE;
              Push(close);
            }),
            DosFileNotFound);
  EXPECT_EQ(Closes, 0);
  ReadFor(1);
  EXPECT_EQ(Closes, 1);
  EXPECT_EQ(Runs(), 0);
  alarm(0);
}

// A handler that never ends, run as the program runs it: the machine's
// clock goes on, keys but Escape are not the program's, Escape (or closing
// the window) ends the handler's whole group at once.
TEST_F(WindowHandlers, EscapeOrClosingEndsAHandlerThatNeverEnds) {
  alarm(60);
  WriteScript("forever", "sleep 1000 & echo $! $$ > '" + folder_.Path + "/pids'\nwait\n");
  const struct {
    const char* What;
    std::function<void()> User;
    int Closes;  // after the next poll
  } cases[] = {
      {"Escape", [] {
         PushKey(SDLK_SPACE, true);
         PushKey(SDLK_ESCAPE, true);
       }, 0},
      {"the close box", [] {
         SDL_Event close{};
         close.type = SDL_WINDOWEVENT;
         close.window.event = SDL_WINDOWEVENT_CLOSE;
         Push(close);
       }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Open(1);
    host_->TrustHandlers(true);
    std::remove((folder_.Path + "/pids").c_str());
    std::atomic<bool> acted{false};
    Clock::time_point actedAt;
    std::thread user([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      actedAt = Clock::now();
      acted = true;
      c.User();
    });
    std::uint64_t framesBefore = Machine().RetracesBegun;
    EXPECT_EQ(DosExecute(folder_.Path + "/forever", "/C x"), DosOk);
    user.join();
    EXPECT_TRUE(acted) << "the handler ended before the user did anything";
    EXPECT_LT(SecondsSince(actedAt), 2.0);
    EXPECT_GE(Machine().RetracesBegun, framesBefore + 20) << "the machine's clock stood still";
    EXPECT_FALSE(KeyHeld(0x35)) << "a key pressed while the handler ran reached the program";
    std::ifstream in(folder_.Path + "/pids");
    pid_t child = 0, handler = 0;
    ASSERT_TRUE(in >> child >> handler);
    EXPECT_TRUE(ProcessEnded(child));
    EXPECT_TRUE(ProcessEnded(handler));
    ReadFor(1);
    EXPECT_EQ(Closes, c.Closes);
    CloseWindow();
  }
  alarm(0);
}

}  // namespace
