// The web host's clock and files: microseconds of the page's clock as the
// counter of a real clock, nudged so that retraces keep step with the
// display's refresh, and the files the program writes kept by the page.
#include "host/web/web_host.h"

#include <algorithm>

#include "machine/machine.h"

namespace {

// Where in a display refresh a retrace begins: half a refresh after it, so
// that the frame is drawn in time for the next one whichever way the page's
// timers stray. Each frame moves the clock by a quarter of the distance,
// at most MaxNudgeMicroseconds, so that the program's time runs on evenly.
constexpr std::int64_t MaxNudgeMicroseconds = 200;
// The counter starts far from 0, so that nudges either way never take it
// below the page's clock.
constexpr std::uint64_t CounterBase = std::uint64_t{1} << 40;

}  // namespace

WebHost::WebHost()
    : frame_(ScreenWidth * ScreenHeight * 3), rgba_(ScreenWidth * ScreenHeight * 4), shown_(1),
      counterOffset_(CounterBase) {
  clock_.Frequency = 1'000'000;
  clock_.Start = Counter();
  frameCounts_ = CountsFromTicks(TicksPerFrame, clock_.Frequency);
  PlaceScreen();
}

std::uint64_t WebHost::Now() { return now_; }

std::uint64_t WebHost::Counter() const { return PageMicroseconds() + counterOffset_; }

void WebHost::Poll(PollKind kind) {
  lastPoll_ = kind;
  if (kind == PollKind::PortRead) lastPortRead_ = Counter();
  ServePage();
  AdvanceClock();
}

// Time moves on at each poll, never past more than one change of the retrace
// bit at a time, as in the window, and never back (a nudge may set the
// clock back by a little).
void WebHost::AdvanceClock() {
  std::uint64_t real = std::max(ClockTicks(clock_, Counter()), now_);
  std::uint64_t seen = ObservableTick(now_, real);
  clock_.LagTicks += real - seen;
  now_ = seen;
}

// Moves the clock so that the retrace that began (frame) lies half a refresh
// after the display's: the frames then reach the display one a refresh.
void WebHost::FollowDisplay(std::uint64_t frame) {
  PageRefresh refresh = PageDisplayRefresh();
  if (!refresh.Known || refresh.Period == 0) return;
  auto period = static_cast<std::int64_t>(refresh.Period);
  std::uint64_t began = ClockCounter(clock_, frame * TicksPerFrame - RetraceTicks) - counterOffset_;
  std::int64_t phase = (static_cast<std::int64_t>(began) - static_cast<std::int64_t>(refresh.Time)) % period;
  if (phase < 0) phase += period;
  std::int64_t error = phase - period / 2;  // > 0: the retrace comes late
  std::int64_t nudge = std::clamp(error / 4, -MaxNudgeMicroseconds, MaxNudgeMicroseconds);
  counterOffset_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(counterOffset_) + nudge);
}

std::uint16_t WebHost::FileCreate(std::string_view dosPath, int& hostHandle) {
  std::uint16_t error = PosixHost::FileCreate(dosPath, hostHandle);
  if (error == 0) written_[hostHandle] = HostPath(dosPath);
  return error;
}

std::uint16_t WebHost::FileClose(int hostHandle) {
  std::uint16_t error = PosixHost::FileClose(hostHandle);
  auto found = written_.find(hostHandle);
  if (found != written_.end()) {
    if (error == 0) PageFileWritten(found->second);
    written_.erase(found);
  }
  return error;
}
