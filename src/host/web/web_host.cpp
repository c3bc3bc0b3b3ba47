// The web host's clock and files: microseconds of the page's clock as the
// counter of a real clock, and the files the program writes kept by the page.
#include "host/web/web_host.h"

#include "machine/machine.h"

WebHost::WebHost() : frame_(ScreenWidth * ScreenHeight * 3), rgba_(ScreenWidth * ScreenHeight * 4), shown_(1) {
  clock_.Frequency = 1'000'000;
  clock_.Start = PageMicroseconds();
  frameCounts_ = CountsFromTicks(TicksPerFrame, clock_.Frequency);
  PlaceScreen();
}

std::uint64_t WebHost::Now() { return now_; }

void WebHost::Poll(PollKind kind) {
  lastPoll_ = kind;
  if (kind == PollKind::PortRead) lastPortRead_ = PageMicroseconds();
  ServePage();
  AdvanceClock();
}

// Time moves on at each poll, never past more than one change of the retrace
// bit at a time, as in the window.
void WebHost::AdvanceClock() {
  std::uint64_t real = ClockTicks(clock_, PageMicroseconds());
  std::uint64_t seen = ObservableTick(now_, real);
  clock_.LagTicks += real - seen;
  now_ = seen;
}

std::uint16_t WebHost::FileCreate(std::string_view dosPath, int& hostHandle) {
  std::uint16_t error = PosixHost::FileCreate(dosPath, hostHandle);
  if (error == 0) written_[hostHandle] = WrittenPath(hostHandle);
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
