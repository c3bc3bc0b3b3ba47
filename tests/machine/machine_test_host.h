// A host for the machine's tests: time moves only when the test says so,
// standard output is captured, frames and polls are counted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host.h"

// Answers the machine from public fields that a test sets beforehand and reads back afterwards.
// Poll is the one method that advances Clock; Now only reports it. File and program calls fail
// with fixed nonzero codes and leave their output arguments unwritten.
class MachineTestHost : public Host {
 public:
  std::uint64_t Clock = 0;
  // At zero, a loop that polls until time passes ends only if OnPoll moves Clock.
  std::uint64_t TicksPerPoll = 0;
  std::function<void()> OnPoll;  // delivers input during a poll, when set
  int PortPolls = 0, InputPolls = 0;
  std::vector<std::uint64_t> Frames;
  std::string Stdout;
  bool StdoutFails = false;

  void Poll(PollKind kind) override {
    (kind == PollKind::PortRead ? PortPolls : InputPolls)++;
    // Moved before OnPoll runs, so the callback sees the new time: from 0 with 4096 ticks per
    // poll, first 4096, then 8192.
    Clock += TicksPerPoll;
    if (OnPoll) OnPoll();
  }
  std::uint64_t Now() override { return Clock; }
  void FrameReady(std::uint64_t frame) override { Frames.push_back(frame); }
  bool WriteStdout(std::string_view utf8) override {
    // A refused write adds nothing, so Stdout holds only accepted text.
    if (StdoutFails) return false;
    Stdout.append(utf8);
    return true;
  }
  void WriteStderr(std::string_view) override {}

  std::uint16_t FileOpen(std::string_view, FileAccess, int&) override { return 2; }
  std::uint16_t FileCreate(std::string_view, int&) override { return 5; }
  std::uint16_t FileRead(int, void*, std::uint16_t, std::uint16_t&) override { return 6; }
  std::uint16_t FileWrite(int, const void*, std::uint16_t, std::uint16_t&) override { return 6; }
  std::uint16_t FileClose(int) override { return 6; }
  std::uint16_t FileAttributes(std::string_view, std::uint16_t&) override { return 2; }
  std::uint16_t FileDelete(std::string_view) override { return 2; }
  std::uint16_t Execute(std::string_view, std::string_view) override { return 2; }
  const std::vector<std::string>& Environment() override { return environment_; }

 private:
  std::vector<std::string> environment_;
};
