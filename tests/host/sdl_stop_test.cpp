// The window at an I/O-error stop: it stays up with the runtime error line
// and the failed file's line on the text layer, and the program ends only
// when the user dismisses it, with a key, a button or the close box; input
// from before the stop does not dismiss it.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "machine/dos.h"
#include "machine/sjis.h"
#include "sdl_host_fixture.h"

namespace {

std::string RowText(int row) {
  std::u32string text;
  for (const TextCell& cell : Console().Cells[row]) {
    if (cell.Code != 0) text += cell.Code;
  }
  std::string utf8;
  for (char32_t c : text) utf8 += static_cast<char>(c < 0x80 ? c : '?');
  return utf8;
}

// Runs the stop; returns its exit code.
int Stop(std::uint16_t code, std::string_view file) {
  try {
    IoErrorStop(code, SiteDocOpen, file);
  } catch (const ProgramExit& exit) {
    return exit.Code;
  }
  return -1;
}

TEST_F(WindowHost, AnIoErrorStopWaitsForTheUserWithTheFileNamed) {
  alarm(60);  // a stop that never ends fails the test instead of hanging it
  struct Dismissal {
    const char* What;
    std::function<void()> Push;
  };
  const Dismissal dismissals[] = {
      {"a key", [] { PushKey(SDLK_SPACE, true); }},
      {"a mouse button", [] { PushButton(SDL_BUTTON_LEFT, true, 10, 10); }},
      {"the close box",
       [] {
         SDL_Event close{};
         close.type = SDL_WINDOWEVENT;
         close.window.event = SDL_WINDOWEVENT_CLOSE;
         Push(close);
       }},
  };
  for (const Dismissal& d : dismissals) {
    SCOPED_TRACE(d.What);
    Open(1);
    ConsoleWriteBytes("\x1b[1v");
    PushKey(SDLK_RETURN, true);  // the press that led to the stop
    PushButton(SDL_BUTTON_LEFT, true, 10, 10);
    std::atomic<bool> dismissed{false};
    std::thread user([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      dismissed = true;
      d.Push();
    });
    int code = Stop(DosFileNotFound, "seaside.doc");
    user.join();
    EXPECT_TRUE(dismissed) << "the program ended before the user dismissed the stop";
    EXPECT_EQ(code, DosFileNotFound);
    EXPECT_EQ(RowText(0), "Runtime error 002 at 0001:03B2.");
    EXPECT_EQ(RowText(1), "seaside.doc: file not found");
    TearDown();
  }
  alarm(0);
}

// Before the text layer is set up the lines went to standard output, and the
// window (if any) shows nothing of them: the stop does not wait.
TEST_F(WindowHost, AStopBeforeTheTextLayerEndsAtOnce) {
  alarm(60);
  Open(1);
  EXPECT_EQ(Stop(DosAccessDenied, "cats.lst"), DosAccessDenied);
  alarm(0);
}

}  // namespace
