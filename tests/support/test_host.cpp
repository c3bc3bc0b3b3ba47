/*
 * Puts the headless host under the test's control: Poll advances a virtual clock, enforces the
 * frame limit, runs the actions that are due and then the test's callbacks. File and program calls
 * go on to PosixHost after being counted or recorded, unless an injected fault answers first.
 */
#include "support/test_host.h"

#include <stdexcept>

#include "machine/dos.h"
#include "machine/machine.h"

TestHost::TestHost(std::uint64_t ticksPerPoll) : TicksPerPoll(ticksPerPoll) {}

void TestHost::At(std::uint64_t frame, std::function<void()> action) {
  actions_.emplace(frame, std::move(action));
}

// A frame counts from the start of its retrace: frame 1 begins when Clock reaches TicksPerFrame -
// RetraceTicks.
std::uint64_t TestHost::Frame() const { return (Clock + RetraceTicks) / TicksPerFrame; }

bool TestHost::LoadScript(std::string_view text, std::string& error) {
  scripted_ = HeadlessHost::LoadScript(text, error);
  return scripted_;
}

void TestHost::Poll(PollKind kind) {
  if (kind == PollKind::ProgramRuns) {
    PaceProgram(Clock);
  } else {
    ++(kind == PollKind::PortRead ? PortPolls : InputPolls);
    Clock += TicksPerPoll;
  }
  if (FrameLimit != 0 && Frame() > FrameLimit) throw std::runtime_error("still waiting after the frame limit");
  while (!actions_.empty() && actions_.begin()->first <= Frame()) {
    // Taken out of the map before it is called, so an action may itself call At; one added for a
    // frame already reached runs in this same loop.
    std::function<void()> action = std::move(actions_.begin()->second);
    actions_.erase(actions_.begin());
    action();
  }
  if (OnPoll) OnPoll();
  if (kind == PollKind::PortRead && OnPortRead) OnPortRead();
}

void TestHost::FrameReady(std::uint64_t frame) {
  Frames.push_back(frame);
  NoteFrame();
  if (scripted_) HeadlessHost::FrameReady(frame);
}

void TestHost::NoteFrame() {
  int colour = ShownPixel(0, 0);
  // Only changes are kept: colours 4, 4, 7, 4 are recorded as 4, 7, 4.
  if (ShownColours.empty() || ShownColours.back() != colour) ShownColours.push_back(colour);
  bool black = true;
  for (const auto& entry : Machine().Palette) black = black && entry[0] == 0 && entry[1] == 0 && entry[2] == 0;
  if (black) ++BlackFrames;
}

void TestHost::ClearRecord() {
  ShownColours.clear();
  BlackFrames = 0;
}

bool TestHost::WriteStdout(std::string_view utf8) {
  Stdout.append(utf8);
  return !FailStdout;
}

void TestHost::WriteStderr(std::string_view utf8) { Stderr.append(utf8); }

std::uint16_t TestHost::FileOpen(std::string_view dosPath, FileAccess access, int& hostHandle) {
  std::uint16_t error = PosixHost::FileOpen(dosPath, access, hostHandle);
  if (error == DosOk) ++Opens;
  return error;
}

std::uint16_t TestHost::FileRead(int hostHandle, void* buffer, std::uint16_t count, std::uint16_t& done) {
  ++Reads;
  // With FailingRead at 3, two reads pass, the third fails and the count rests at 0. A ReadError
  // set meanwhile waits for the next read that gets past this check.
  if (FailingRead > 0 && --FailingRead == 0) {
    done = 0;
    return DosReadFault;
  }
  if (std::uint16_t error = std::exchange(ReadError, 0)) {
    done = 0;
    return error;
  }
  return PosixHost::FileRead(hostHandle, buffer, count, done);
}

std::uint16_t TestHost::FileClose(int hostHandle) {
  ++Closes;
  if (std::uint16_t error = std::exchange(CloseError, 0)) return error;  // left open for DOS to close
  return PosixHost::FileClose(hostHandle);
}

std::uint16_t TestHost::ProgramStart(std::string_view program, std::string_view tail) {
  Executed.emplace_back(std::string(program), std::string(tail));
  return PosixHost::ProgramStart(program, tail);
}
