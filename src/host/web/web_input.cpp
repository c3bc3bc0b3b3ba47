// The web host's side of input and time: the page's events into the machine
// state, and sleeping while the program only polls.
#include <algorithm>

#include "host/web/web_host.h"
#include "machine/dos.h"
#include "machine/machine.h"

namespace {

// A picture is panned in strips of 16 pixels.
constexpr int PanStrip = 16;

}  // namespace

void WebHost::ServePage() {
  std::uint64_t counter = PageMicroseconds();
  if (framePending_ && !InRetrace(ClockTicks(clock_, counter))) {
    ShowFrame();
    counter = PageMicroseconds();
  }
  if (counter >= nextPump_) {
    nextPump_ = counter + 1000;
    PumpEvents(counter);
  }
  // For a frame after the last input the program runs freely, so that it
  // sees every change at once; after that it is only waiting.
  if (counter - lastInput_ < frameCounts_) return;
  // Input read between two waits for the retrace is part of the work (the
  // slideshow reads the six keys once a picture): only a program that has
  // read nothing but its input for a frame is waiting for it.
  if (lastPoll_ == PollKind::InputRead && counter - lastPortRead_ < frameCounts_) return;
  SleepUntilChange(counter);
}

// Handles the queued events in order. A release that comes too soon after its
// press stays queued, with everything behind it, until the press has been
// held for two frames of machine time.
void WebHost::PumpEvents(std::uint64_t counter) {
  for (PageEvent event = PagePeekEvent(); event.Kind != PageEventKind::None; event = PagePeekEvent()) {
    std::uint64_t release = ReleaseTime(event);
    if (release > ClockTicks(clock_, counter)) {
      waitUntil_ = release;
      return;
    }
    PageDropEvent();
    lastInput_ = counter;
    HandleEvent(event);
  }
}

std::uint64_t WebHost::ReleaseTime(const PageEvent& event) const {
  if (event.Kind == PageEventKind::Button && event.B == 0) {
    return held_.ButtonReleaseDue(static_cast<std::uint8_t>(event.A));
  }
  if (event.Kind == PageEventKind::MatrixKey && event.B == 0) return held_.KeyReleaseDue(event.A);
  return 0;
}

void WebHost::HandleEvent(const PageEvent& event) {
  switch (event.Kind) {
    case PageEventKind::MatrixKey:
      HandleMatrixKey(event.A, event.B != 0);
      break;
    case PageEventKind::CodeKey:
      MachinePushKeyCode(static_cast<std::uint8_t>(event.A));
      break;
    case PageEventKind::PointerMove:
      MovePointer(event.A, event.B);
      break;
    case PageEventKind::Button:
      HandleButton(event);
      break;
    case PageEventKind::Drag:
      Drag(event.A, event.B);
      break;
    case PageEventKind::FocusLost:
      // Keys and buttons held when the focus goes never see their release.
      held_.ReleaseEverything();
      break;
    case PageEventKind::AreaSize:
      PlaceScreen();
      break;
    case PageEventKind::Screenshot:
      SaveScreenshot();
      break;
    case PageEventKind::Stop:
      throw ProgramExit{StoppedByPage};
    case PageEventKind::None:
      break;
  }
}

void WebHost::HandleMatrixKey(int keyNumber, bool down) {
  if (down) {
    held_.PressKey(keyNumber, ClockTicks(clock_, PageMicroseconds()));
  } else {
    held_.ReleaseKey(keyNumber);
  }
}

void WebHost::HandleButton(const PageEvent& event) {
  if (event.C >= 0) MovePointer(event.C, event.D);
  auto bit = static_cast<std::uint8_t>(event.A);
  if (event.B != 0) {
    held_.PressButton(bit, ClockTicks(clock_, PageMicroseconds()));
  } else {
    held_.ReleaseButton(bit);
  }
}

void WebHost::MovePointer(int areaX, int areaY) {
  ScreenPoint point = ScreenPointAt(box_, areaX, areaY);
  MachineMovePointer(point.X, point.Y);
}

// The picture follows the finger: a finger moved right by a strip's width on
// the screen shows the strip to the left. The program pans a strip for any
// motion at all, so the motion is handed on a whole strip at a time.
void WebHost::Drag(int areaDx, int areaDy) {
  dragX_ += areaDx;
  dragY_ += areaDy;
  int stripWidth = std::max(PanStrip * box_.Width / ScreenWidth, 1);
  int stripHeight = std::max(PanStrip * box_.Height / ScreenHeight, 1);
  int across = dragX_ / stripWidth, down = dragY_ / stripHeight;
  dragX_ -= across * stripWidth;
  dragY_ -= down * stripHeight;
  if (across != 0 || down != 0) MachineAddMotion(-across * PanStrip, -down * PanStrip);
}

namespace {

// Sleeps until the moment `opens` (page microseconds): a wide span to wake in
// is left to a timer, rounded up; a narrow one gets a timer that stops
// TimerLeadMicroseconds short of it, and then only yields.
void SleepUntilOpen(std::uint64_t counter, std::uint64_t opens, bool wide) {
  std::uint64_t lead = wide ? 0 : TimerLeadMicroseconds;
  if (opens <= counter + lead) {
    PageYield();
    return;
  }
  std::uint64_t wait = opens - counter - lead;
  PageSleep(static_cast<int>(wide ? (wait + 999) / 1000 : wait / 1000));
}

}  // namespace

// Sleeps until the retrace bit has changed once since the program last
// looked (and not twice), or a held-back release is due; the page's events
// queue up meanwhile. After the end of a retrace there is most of a frame to
// wake in; the retrace itself lasts about a millisecond. A program that polls only its input never sees
// the retrace bit: it sleeps for a frame, or until the next input event;
// after a second of that (the menu waiting), for IdleSleepMilliseconds.
void WebHost::SleepUntilChange(std::uint64_t counter) {
  std::uint64_t tick = ClockTicks(clock_, counter);
  // The next change after the time the program has seen: when it has come
  // already (the program worked since its last poll), the next poll sees it;
  // a sleep until the change after would hide this one.
  std::uint64_t change = NextRetraceChange(now_);
  if (tick >= change && lastPoll_ == PollKind::PortRead) return;
  std::uint64_t opens = ClockCounter(clock_, change + WakeMarginTicks);
  std::uint64_t closes = ClockCounter(clock_, NextRetraceChange(change));
  bool releaseDue = waitUntil_ > tick;
  if (releaseDue) {
    std::uint64_t due = ClockCounter(clock_, waitUntil_);
    if (due < opens) opens = closes = due;
  }
  if (lastPoll_ == PollKind::InputRead && !releaseDue) {
    bool idle = counter - lastPortRead_ > IdleMicroseconds && counter - lastInput_ > IdleMicroseconds;
    PageSleepUntilInput(idle ? IdleSleepMilliseconds : static_cast<int>(frameCounts_ / 1000));
  } else {
    SleepUntilOpen(counter, opens, closes - opens >= WideWindowMicroseconds);
  }
  PumpEvents(PageMicroseconds());
}
