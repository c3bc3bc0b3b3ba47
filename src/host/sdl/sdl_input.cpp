// The window host's side of input and time: desktop events into the machine
// state, and sleeping while the program only polls.
#include <algorithm>
#include <chrono>
#include <thread>

#include "host/sdl/sdl_key_map.h"
#include "host/sdl/sdl_window.h"

std::uint64_t SdlHost::Now() { return now_; }

void SdlHost::Poll(PollKind kind) {
  NoteProgramPoll(kind == PollKind::ProgramRuns);
  if (window_ != nullptr && !quitting_) ServeWindow();
  AdvanceClock();
}

// Time moves on at each poll, so that all the machine reads after one poll
// agree; it never passes more than one change of the retrace bit at a time.
void SdlHost::AdvanceClock() {
  std::uint64_t real = ClockTicks(clock_, SDL_GetPerformanceCounter());
  std::uint64_t seen = ObservableTick(now_, real);
  clock_.LagTicks += real - seen;
  now_ = seen;
}

void SdlHost::ServeWindow() {
  menuReached_ = menuReached_ || Machine().PointerShown;
  std::uint64_t counter = SDL_GetPerformanceCounter();
  if (framePending_ && !InRetrace(ClockTicks(clock_, counter))) {
    ShowFrame();
    counter = SDL_GetPerformanceCounter();
  }
  if (counter >= nextPump_) {
    nextPump_ = counter + clock_.Frequency / 1000;
    PumpEvents(counter);
  }
  // For a frame after the last input the program runs freely, so that it
  // sees every change at once; after that it is only waiting.
  if (counter - lastInput_ < frameCounts_) return;
  SleepUntilChange(counter);
}

void SdlHost::SetCloseHandler(void (*handler)(bool menuRunning)) { closeHandler_ = handler; }

// The menu loop runs from the moment the pointer is first shown. A handler
// still running is ended first; the quit follows once it is gone.
void SdlHost::Close() {
  if (quitting_) return;
  if (RunningProgram().Running()) {
    RunningProgram().End();
    closeAfterProgram_ = true;
    return;
  }
  quitting_ = true;
  if (closeHandler_ != nullptr) closeHandler_(menuReached_ || Machine().PointerShown);
}

// Handles the queued events in order. A release that comes too soon after its
// press stays queued, with everything behind it, until the press has been
// held for two frames of machine time, long enough for any polling loop.
void SdlHost::PumpEvents(std::uint64_t counter) {
  SDL_PumpEvents();
  SDL_Event event;
  while (!quitting_ && SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    std::uint64_t release = ReleaseTime(event);
    if (release > ClockTicks(clock_, counter)) {
      waitUntil_ = release;
      return;
    }
    SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    lastInput_ = counter;
    HandleEvent(event);
  }
}

std::uint64_t SdlHost::ReleaseTime(const SDL_Event& event) const {
  if (event.type == SDL_MOUSEBUTTONUP) {
    std::uint8_t bit = ButtonBit(event.button.button);
    if (bit != 0) return held_.ButtonReleaseDue(bit);
  }
  if (event.type == SDL_KEYUP) {
    KeyBinding binding = FindKeyBinding(event.key.keysym.sym, event.key.keysym.mod);
    if (binding.Target == KeyTarget::Matrix) return held_.KeyReleaseDue(binding.Value);
  }
  return 0;
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Close();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) Close();
      // Keys and buttons held when the focus goes never see their release.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_.ReleaseEverything();
      redraw_ = true;
      break;
    case SDL_MOUSEMOTION:
      MovePointer(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key, event.type == SDL_KEYDOWN);
      break;
    default:
      break;
  }
}

void SdlHost::HandleKey(const SDL_KeyboardEvent& key, bool down) {
  KeyBinding binding = FindKeyBinding(key.keysym.sym, key.keysym.mod);
  if (key.repeat != 0) return;  // held keys do not repeat, as in the key matrix
  // While a handler runs, Escape ends it, and no other press is the program's.
  if (programRuns_ && down && key.keysym.sym == SDLK_ESCAPE) {
    RunningProgram().End();
    return;
  }
  if (programRuns_ && down && (binding.Target == KeyTarget::Matrix || binding.Target == KeyTarget::Code)) return;
  switch (binding.Target) {
    case KeyTarget::Matrix:
      if (down) {
        held_.PressKey(binding.Value, ClockTicks(clock_, SDL_GetPerformanceCounter()));
      } else {
        held_.ReleaseKey(binding.Value);
      }
      break;
    case KeyTarget::Code:
      if (down) MachinePushKeyCode(binding.Value);
      break;
    case KeyTarget::Fullscreen:
      if (down) ToggleFullscreen();
      break;
    case KeyTarget::Screenshot:
      if (down) SaveScreenshot();
      break;
    case KeyTarget::None:
      break;
  }
}

void SdlHost::HandleButton(const SDL_MouseButtonEvent& button, bool down) {
  MovePointer(button.x, button.y);
  std::uint8_t bit = ButtonBit(button.button);
  if (bit == 0 || (programRuns_ && down)) return;
  if (down) {
    held_.PressButton(bit, ClockTicks(clock_, SDL_GetPerformanceCounter()));
  } else {
    held_.ReleaseButton(bit);
  }
}

// Window coordinates to the renderer's pixels (they differ on scaled
// desktops), then through the letterbox to the screen pixel.
ScreenPoint SdlHost::ScreenPointOfWindow(int windowX, int windowY) {
  int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  int x = windowWidth > 0 ? windowX * outputWidth / windowWidth : windowX;
  int y = windowHeight > 0 ? windowY * outputHeight / windowHeight : windowY;
  return ScreenPointAt(CurrentBox(), x, y);
}

void SdlHost::MovePointer(int windowX, int windowY) {
  ScreenPoint point = ScreenPointOfWindow(windowX, windowY);
  deliveredX_ = point.X;
  deliveredY_ = point.Y;
  MachineMovePointer(point.X, point.Y);
}

// When the program has put the pointer somewhere else (the menu's key moves),
// the desktop's cursor follows, so that the mouse goes on from there.
void SdlHost::FollowProgramPointer() {
  const MachineState& machine = Machine();
  if (!machine.PointerShown || SDL_GetMouseFocus() != window_) return;
  if (machine.PointerX == deliveredX_ && machine.PointerY == deliveredY_) return;
  deliveredX_ = machine.PointerX;
  deliveredY_ = machine.PointerY;
  ScreenPoint output = OutputPointOf(CurrentBox(), {deliveredX_, deliveredY_});
  int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  if (outputWidth <= 0 || outputHeight <= 0) return;
  SDL_WarpMouseInWindow(window_, output.X * windowWidth / outputWidth,
                        output.Y * windowHeight / outputHeight);
}

// Sleeps until the retrace bit next changes after the time the program has
// seen (just after it), an event comes, or a held-back release is due. When
// that change has come already (the program worked since its last poll), the
// next poll sees it: a sleep until the change after would hide this one and
// hold the machine's clock back.
void SdlHost::SleepUntilChange(std::uint64_t counter) {
  std::uint64_t change = NextRetraceChange(now_);
  if (ClockTicks(clock_, counter) >= change) return;
  std::uint64_t target = change + WakeMarginTicks;
  std::uint64_t wakeAt = ClockCounter(clock_, target);
  bool queueHeld = waitUntil_ > ClockTicks(clock_, counter);  // waiting on the queue returns at once
  if (queueHeld) wakeAt = std::min(wakeAt, ClockCounter(clock_, waitUntil_));
  std::uint64_t milliseconds = (wakeAt - counter) * 1000 / clock_.Frequency;
  if (!queueHeld && milliseconds >= 2 &&
      SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds - 1)) == 1) {
    PumpEvents(SDL_GetPerformanceCounter());
    return;
  }
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (now < wakeAt) {
    std::this_thread::sleep_for(std::chrono::nanoseconds((wakeAt - now) * 1000000000 / clock_.Frequency));
  }
  PumpEvents(SDL_GetPerformanceCounter());
}
