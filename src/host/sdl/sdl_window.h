// The window host: the program's screen in an SDL2 window, real time paced
// at 60 frames a second, input from the desktop's mouse and keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <SDL2/SDL.h>

#include "host/posix/posix_host.h"
#include "host/shared/consent_prompt.h"
#include "host/shared/held_input.h"
#include "host/shared/host_options.h"
#include "host/shared/real_clock.h"
#include "host/shared/screen_fit.h"
#include "host/shared/shown_frame.h"

class SdlHost : public PosixHost {
 public:
  explicit SdlHost(const HostOptions& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the window titled "PXAVU - " + listName; false with a message in
  // error when the desktop refuses.
  bool OpenWindow(const std::string& listName, std::string& error);

  // What closing the window does (the quit command), told whether the menu
  // loop runs; called once, from inside Poll.
  void SetCloseHandler(void (*handler)(bool menuRunning));
  SDL_Window* Window() const { return window_; }

  void Poll(PollKind kind) override;
  std::uint64_t Now() override;
  void FrameReady(std::uint64_t frame) override;
  // Shows the stop's lines in the window until the user dismisses them.
  void IoErrorStopped(std::string_view fileLine) override;

 protected:
  // The first handler of the run asks the user, unless trusted or agreed to
  // before for this list file and these handler lines (sdl_consent.cpp).
  bool HandlersMayRun(std::string_view tail) override;

 private:
  // Events, input and time (sdl_input.cpp).
  void AdvanceClock();
  void ServeWindow();
  void PumpEvents(std::uint64_t counter);
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key, bool down);
  void HandleButton(const SDL_MouseButtonEvent& button, bool down);
  void MovePointer(int windowX, int windowY);
  void FollowProgramPointer();
  std::uint64_t ReleaseTime(const SDL_Event& event) const;
  void SleepUntilChange(std::uint64_t counter);
  void Close();

  // Drawing (sdl_window.cpp, sdl_view.cpp).
  ScreenBox WindowSize();
  void ShowFrame();
  void Present();
  void DrawScreen(const ScreenBox& box);
  bool PrepareSharpStep(const ScaleSteps& steps);
  void DrawNotice(const ScreenBox& box);
  ScreenBox CurrentBox() const;
  void ToggleFullscreen();
  void SaveScreenshot();
  // A notice for two seconds, or (held) until EndNotice.
  void ShowNotice(const std::string& note, bool held = false);
  void EndNoticeWhenDue();
  void EndNotice();
  void SetTitle(const std::string& note);

  // The I/O-error stop (sdl_stop.cpp).
  void WaitForDismissal();

  // Handlers (sdl_consent.cpp): the question before the first, and the
  // window's part while one runs.
  bool AskToRunHandlers(const std::vector<HandlerLine>& lines);
  int PromptAnswer(const SDL_Event& event, const ConsentPrompt& prompt, std::uint32_t shownAt);
  void ShowPrompt(const NoticeImage& image);
  void NoteProgramPoll(bool programRuns);
  ScreenPoint ScreenPointOfWindow(int windowX, int windowY);

  HostOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool softwareRenderer_ = false;     // SDL draws on the CPU: smoothing large boxes costs frames
  SDL_Texture* sharp_ = nullptr;      // the screen after the whole-factor step
  int sharpWidth_ = 0, sharpHeight_ = 0;
  SDL_Texture* notice_ = nullptr;     // the notice box, while one is shown
  int noticeWidth_ = 0, noticeHeight_ = 0;
  std::string title_;
  std::vector<std::uint8_t> frame_;   // 640x400 RGB with the pointer arrow
  std::vector<ShownFrame> shown_;     // one element, kept off the stack
  bool redraw_ = true;
  bool framePending_ = false;         // a retrace began and its frame is not shown yet
  std::uint64_t noticeEndsAt_ = 0;    // counter value; 0 when no notice is shown
  bool noticeHeld_ = false;           // the notice stays until EndNotice
  SDL_Texture* prompt_ = nullptr;     // the handler question, while it is asked

  RealClock clock_;
  std::uint64_t now_ = 0;             // the machine time as of the last poll
  std::uint64_t nextPump_ = 0;        // counter value of the next event check
  std::uint64_t lastInput_ = 0;       // counter value of the last event handled
  std::uint64_t waitUntil_ = 0;       // machine time before which a held-back release waits
  HeldInput held_;
  int deliveredX_ = -1, deliveredY_ = -1;  // pointer position last given to the machine
  std::uint64_t frameCounts_ = 0;    // one frame in counter units
  void (*closeHandler_)(bool menuRunning) = nullptr;
  bool menuReached_ = false;
  bool quitting_ = false;
  bool programRuns_ = false;          // the program waits on a handler
  bool closeAfterProgram_ = false;    // closing waits until the handler is gone
  bool handlersDecided_ = false, handlersAllowed_ = false;  // this run's answer
  bool handlerNoticeShown_ = false;
};
