// The web host: the program's screen in the page's canvas, real time paced
// at 60 frames a second from the page's clock, input from the page's events.
// The program runs unchanged: when it only polls, the host sleeps through
// ASYNCIFY and the page goes on.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/posix/posix_host.h"
#include "host/shared/held_input.h"
#include "host/shared/real_clock.h"
#include "host/shared/screen_fit.h"
#include "host/shared/shown_frame.h"
#include "host/web/web_page.h"

// How the host wakes for the next change of the retrace bit (web_input.cpp):
// when the span until the change after is at least WideWindowMicroseconds,
// a timer wakes it (timers wake up to a millisecond late); a shorter span
// gets a timer that stops TimerLeadMicroseconds short, then yields.
inline constexpr std::uint64_t WideWindowMicroseconds = 4000;
inline constexpr std::uint64_t TimerLeadMicroseconds = 1000;
// A program that has read nothing but its input for IdleMicroseconds only
// waits for it: the host then wakes for it, or every IdleSleepMilliseconds.
inline constexpr std::uint64_t IdleMicroseconds = 1'000'000;
inline constexpr int IdleSleepMilliseconds = 250;

// The exit code of a run the page stopped to start another collection.
inline constexpr int StoppedByPage = -1;

class WebHost : public PosixHost {
 public:
  // Places the screen in the page's screen area as it is now.
  WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  void Poll(PollKind kind) override;
  std::uint64_t Now() override;
  void FrameReady(std::uint64_t frame) override;

  // Files the program writes are handed to the page once closed.
  std::uint16_t FileCreate(std::string_view dosPath, int& hostHandle) override;
  std::uint16_t FileClose(int hostHandle) override;

  // The stop's lines stay on the dimmed screen; the page offers to start again.
  void IoErrorStopped(std::string_view fileLine) override;

 private:
  // Events, input and time (web_input.cpp).
  void AdvanceClock();
  void ServePage();
  void PumpEvents(std::uint64_t counter);
  void HandleEvent(const PageEvent& event);
  void HandleMatrixKey(int keyNumber, bool down);
  void HandleButton(const PageEvent& event);
  std::uint64_t ReleaseTime(const PageEvent& event) const;
  void MovePointer(int areaX, int areaY);
  void Drag(int areaDx, int areaDy);
  void SleepUntilChange(std::uint64_t counter);

  // Drawing (web_canvas.cpp).
  void ShowFrame();
  void Present();
  void PlaceScreen();
  void SaveScreenshot();

  ScreenBox box_;
  std::vector<std::uint8_t> frame_;   // 640x400 RGB with the pointer arrow
  std::vector<std::uint8_t> rgba_;    // the same as the canvas takes it
  std::vector<ShownFrame> shown_;     // one element, kept off the stack
  bool redraw_ = true;
  bool framePending_ = false;         // a retrace began and its frame is not shown yet
  std::uint64_t retrace_ = 0;         // the retrace of the frame shown next

  RealClock clock_;
  std::uint64_t now_ = 0;             // the machine time as of the last poll
  std::uint64_t nextPump_ = 0;        // counter value of the next event check
  std::uint64_t lastInput_ = 0;       // counter value of the last event handled
  std::uint64_t lastPortRead_ = 0;    // counter value of the last read of the retrace port
  std::uint64_t waitUntil_ = 0;       // machine time before which a held-back release waits
  std::uint64_t frameCounts_ = 0;     // one frame in counter units
  PollKind lastPoll_ = PollKind::PortRead;
  HeldInput held_;
  int dragX_ = 0, dragY_ = 0;         // a drag's movement not yet a whole strip, in device pixels
  std::map<int, std::string> written_;  // handles of files being written, and their paths
};

// Turns 640x400 RGB into opaque RGBA.
void RgbToRgba(const std::uint8_t* rgb, std::uint8_t* rgba);
