// A host for command-line tools that use the codec on host files: real
// files, no display, no input, a clock that only moves when asked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/posix/posix_host.h"

class ToolHost : public PosixHost {
 public:
  ToolHost() { UseExactNames(true); }
  void Poll(PollKind) override { clock_ += 256; }
  std::uint64_t Now() override { return clock_; }
  void FrameReady(std::uint64_t) override {}

 private:
  std::uint64_t clock_ = 0;
};

// Resets the machine onto a ToolHost (or the host given) and maps a work
// buffer of `paragraphs`; returns the work buffer's segment.
std::uint16_t StartToolMachine(unsigned paragraphs = 40000, Host* host = nullptr);
// A host path (UTF-8) as a DOS path the POSIX host maps back to that file. A
// relative path stays relative to the current folder, so that only the names
// in it need a Shift-JIS form, not the folders above it.
std::string DosPathOf(std::string_view hostPath);
