// The host of the in-process benchmarks: the POSIX host's files on a virtual
// clock that never runs out (every poll moves it on as the headless host's
// does, so retrace waits cost no real time), and no console output.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/posix/posix_host.h"

class BenchHost : public PosixHost {
 public:
  void Poll(PollKind) override { clock_ += 256; }
  std::uint64_t Now() override { return clock_; }
  void FrameReady(std::uint64_t) override {}
  bool WriteStdout(std::string_view) override { return true; }

 private:
  std::uint64_t clock_ = 0;
};
