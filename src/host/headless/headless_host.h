// The headless host: input from a script and a virtual clock, so that runs
// are deterministic; snapshots of the screen as PNG files.
//
// Script lines ('#' starts a comment):
//   wait N | move X Y | motion DX DY | down|up|click left|right
//   hold|release|press KEY (up down left right space return 0xNN) | type CODE (pf1..pf5, 0xNN)
//   snap NAME.png
// Steps run when a frame is ready; `wait N` lets N frames pass, `click` and
// `press` hold for 2 frames. Once the script is used up (one frame after its
// last step, or when its last wait ends) a program still running is ended
// with exit code 124 and "script ended" on standard error.
//
// While a handler runs, virtual time passes as real time does, a frame for
// every sixtieth of a second it has run, and the script goes on; `type 0x01`
// (the Escape key's code) then ends the handler instead of reaching the
// key buffer. A handler that ends within a frame takes no frame at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/headless_script.h"
#include "host/posix/posix_host.h"

// Virtual time per port read and per input poll, in ticks.
inline constexpr std::uint64_t PortReadTicks = 256;
inline constexpr std::uint64_t InputPollTicks = 256;

class HeadlessHost : public PosixHost {
 public:
  HeadlessHost();
  // Script text; returns false with a message for a line it cannot read.
  bool LoadScript(std::string_view text, std::string& error);
  void SetSnapshotDir(std::string dir);

  void Poll(PollKind kind) override;
  std::uint64_t Now() override;
  void FrameReady(std::uint64_t frame) override;

  // Every line written to the host's standard output (tests read it).
  const std::string& CapturedStdout() const;
  void CaptureStdout(bool capture);
  bool WriteStdout(std::string_view utf8) override;
  std::vector<std::string> SnapshotsWritten() const;

 protected:
  // A poll while a program runs: waits for it, and once a sixtieth of a
  // second of its run has passed for the next frame, moves clock to the
  // start of that frame's retrace.
  void PaceProgram(std::uint64_t& clock);

  // A `snap` step: writes the screen as NAME.png into the snapshot folder,
  // or ends the program with exit code 2 when it cannot. A host that shows
  // the screen elsewhere (the page's canvas) takes its snapshots there.
  virtual void TakeSnapshot(const std::string& name);

 private:
  void RunScript();
  void RunStep(const ScriptStep& step);
  std::vector<ScriptStep> steps_;
  std::vector<std::string> snapshots_;
  std::string snapshotDir_ = ".";
  std::string captured_;
  bool capture_ = false;
  std::size_t next_ = 0;              // the next step to run
  std::uint64_t clock_ = 0;           // virtual machine time in ticks
  std::uint64_t frame_ = 0;           // the last frame reported ready
  std::uint64_t waitUntilFrame_ = 0;  // the script sleeps until this frame
  std::uint8_t buttons_ = 0;
  unsigned pacedProgram_ = 0;         // serial of the program being paced
  std::uint64_t pacedFrames_ = 0;     // frames it has been given
};
