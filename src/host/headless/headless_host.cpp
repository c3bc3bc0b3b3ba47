// The headless host: a virtual clock that moves only when the program reads
// a port or polls its input, and script steps run at frame boundaries, so the
// same script always gives the same run.
#include "host/headless/headless_host.h"

#include <chrono>
#include <filesystem>
#include <vector>

#include "host/shared/screen_snapshot.h"
#include "machine/dos.h"
#include "machine/machine.h"

HeadlessHost::HeadlessHost() = default;

// A wait target of 0 lets the new script start at the next frame reported. The clock and the held
// buttons carry over from before.
bool HeadlessHost::LoadScript(std::string_view text, std::string& error) {
  next_ = 0;
  waitUntilFrame_ = 0;
  return ParseScript(text, steps_, error);
}

void HeadlessHost::SetSnapshotDir(std::string dir) { snapshotDir_ = std::move(dir); }

void HeadlessHost::Poll(PollKind kind) {
  if (kind == PollKind::ProgramRuns) return PaceProgram(clock_);
  clock_ += kind == PollKind::PortRead ? PortReadTicks : InputPollTicks;
}

namespace {

constexpr auto RealFrame = std::chrono::nanoseconds(1'000'000'000 / 60);
constexpr std::uint8_t EscapeKeyCode = 0x01;

// The first moment after clock at which one more retrace has begun.
std::uint64_t NextRetraceStart(std::uint64_t clock) {
  // The retrace fills the last RetraceTicks of a frame. With frames of 100 ticks and a retrace of
  // 10, clock 50 gives 90, and clock 90 gives 190, so the result is always later than clock.
  return ((clock + RetraceTicks) / TicksPerFrame + 1) * TicksPerFrame - RetraceTicks;
}

}  // namespace

// Each call either waits or grants one frame, never both. Frame times are counted from the
// program's start, so long waits do not add up: a program first polled at 40 ms gets two frames in
// two calls, then waits for the third. A new serial restarts the count.
void HeadlessHost::PaceProgram(std::uint64_t& clock) {
  HostProgram& program = RunningProgram();
  if (program.Serial() != pacedProgram_) {
    pacedProgram_ = program.Serial();
    pacedFrames_ = 0;
  }
  auto age = program.Age();
  auto nextFrameAt = RealFrame * (pacedFrames_ + 1);
  if (age < nextFrameAt) {
    // Rounding up keeps a rest of under a millisecond from becoming a wait of 0, which would make
    // the caller poll in a tight loop.
    auto rest = std::chrono::ceil<std::chrono::milliseconds>(nextFrameAt - age);
    program.Wait(static_cast<int>(rest.count()));
    return;
  }
  ++pacedFrames_;
  clock = NextRetraceStart(clock);
}

std::uint64_t HeadlessHost::Now() { return clock_; }

void HeadlessHost::FrameReady(std::uint64_t frame) {
  frame_ = frame;
  // The wait is tested before the end of the script, so a final wait runs its full length before
  // the program is ended.
  if (frame < waitUntilFrame_) return;
  if (next_ >= steps_.size()) {
    WriteStderr("script ended\n");
    throw ProgramExit{124};
  }
  RunScript();
}

// Runs steps up to the next wait; past the last step the program is given
// one more frame to end by itself.
void HeadlessHost::RunScript() {
  while (next_ < steps_.size()) {
    // The position moves on before the step runs, so a step that throws is not run again.
    const ScriptStep& step = steps_[next_++];
    if (step.Action == ScriptAction::Wait) {
      if (step.A == 0) continue;
      // A wait of 3 met at frame 10 resumes the script at frame 13; a wait of 0 goes on within the
      // same frame.
      waitUntilFrame_ = frame_ + static_cast<std::uint64_t>(step.A);
      return;
    }
    RunStep(step);
  }
  waitUntilFrame_ = frame_ + 1;
}

void HeadlessHost::RunStep(const ScriptStep& step) {
  switch (step.Action) {
    case ScriptAction::Wait:
      break;
    case ScriptAction::Move:
      MachineMovePointer(step.A, step.B);
      break;
    case ScriptAction::Motion:
      MachineAddMotion(step.A, step.B);
      break;
    case ScriptAction::Down:
    case ScriptAction::Up:
      // The machine is given the full set of held buttons, not the change, so buttons_ has to
      // remember the others: 01 held, then 02 pressed, gives 03.
      buttons_ = static_cast<std::uint8_t>(step.Action == ScriptAction::Down ? buttons_ | step.A
                                                                               : buttons_ & ~step.A);
      MachineSetButtons(buttons_);
      break;
    case ScriptAction::Hold:
    case ScriptAction::Release:
      MachineSetKey(step.A, step.Action == ScriptAction::Hold);
      break;
    case ScriptAction::Type:
      if (step.A == EscapeKeyCode && RunningProgram().Running()) {
        RunningProgram().End();
      } else {
        MachinePushKeyCode(static_cast<std::uint8_t>(step.A));
      }
      break;
    case ScriptAction::Snap:
      TakeSnapshot(step.Name);
      break;
  }
}

void HeadlessHost::TakeSnapshot(const std::string& name) {
  std::error_code ignored;
  // A failure here is not reported by itself; it shows when the snapshot cannot be written. The
  // path is recorded only after a successful write.
  std::filesystem::create_directories(snapshotDir_, ignored);
  std::string path = snapshotDir_ + "/" + name;
  if (!WriteScreenSnapshot(path)) {
    WriteStderr("pxavu: cannot write snapshot " + path + "\n");
    throw ProgramExit{2};
  }
  snapshots_.push_back(path);
}

const std::string& HeadlessHost::CapturedStdout() const { return captured_; }

// Turning capture on discards earlier text, even if it was already on; turning it off keeps the
// text for CapturedStdout. While it is on, output goes to captured_ instead of PosixHost.
void HeadlessHost::CaptureStdout(bool capture) {
  capture_ = capture;
  if (capture) captured_.clear();
}

bool HeadlessHost::WriteStdout(std::string_view utf8) {
  if (!capture_) return PosixHost::WriteStdout(utf8);
  captured_.append(utf8);
  return true;
}

std::vector<std::string> HeadlessHost::SnapshotsWritten() const { return snapshots_; }
