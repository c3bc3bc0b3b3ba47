// The headless host's clock and script: which frame each step lands on, for a
// program that polls the retrace port and for one that polls its input.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "machine/dos.h"
#include "machine/machine.h"

namespace {

// Polls the way a program's wait loop does until frame `frame` is reported.
void PollUntilFrame(PollKind kind, std::uint64_t frame) {
  std::uint8_t matrix[16];
  while (Machine().RetracesBegun < frame) {
    if (kind == PollKind::PortRead) ReadRetraceStatus();
    else KeyboardReadMatrix(matrix);
  }
}

bool KeyHeld(int key) { return (Machine().KeyMatrix[key >> 3] >> (key & 7)) & 1; }

// Runs the machine frame after frame until the script ends the program;
// returns the frame at which it did (0 if it never did within `limit`).
std::uint64_t FrameOfScriptEnd(HeadlessHost& host, PollKind kind, std::uint64_t limit) {
  MachineReset(&host);
  for (std::uint64_t frame = 1; frame <= limit; ++frame) {
    try {
      PollUntilFrame(kind, frame);
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.Code, 124);
      return frame;
    }
  }
  return 0;
}

TEST(HeadlessTiming, StepsLandOnTheirFrames) {
  const char* script =
      "wait 2\n"
      "move 100 50\n"
      "click left\n"
      "hold up\n"
      "wait 3\n"
      "release up\n"
      "type pf1\n"
      "motion 5 -5\n";
  struct State {
    std::uint64_t frame;
    int buttons, x, motionX, motionY;
    bool upHeld;
    int keysBuffered;
  };
  const State timeline[] = {
      {1, 0, 0, 0, 0, false, 0},      {2, 0, 0, 0, 0, false, 0},
      {3, 1, 100, 100, 50, false, 0}, {4, 1, 100, 100, 50, false, 0},
      {5, 0, 100, 100, 50, true, 0},  {7, 0, 100, 100, 50, true, 0},
      {8, 0, 100, 105, 45, false, 1},
  };
  for (PollKind kind : {PollKind::PortRead, PollKind::InputRead}) {
    SCOPED_TRACE(kind == PollKind::PortRead ? "port polls" : "input polls");
    HeadlessHost host;
    std::string error;
    ASSERT_TRUE(host.LoadScript(script, error)) << error;
    MachineReset(&host);
    for (const State& s : timeline) {
      PollUntilFrame(kind, s.frame);
      const MachineState& m = Machine();
      EXPECT_EQ(m.PointerButtons, s.buttons) << "frame " << s.frame;
      EXPECT_EQ(m.PointerX, s.x) << "frame " << s.frame;
      EXPECT_EQ(m.MotionX, s.motionX) << "frame " << s.frame;
      EXPECT_EQ(m.MotionY, s.motionY) << "frame " << s.frame;
      EXPECT_EQ(KeyHeld(0x4D), s.upHeld) << "frame " << s.frame;
      EXPECT_EQ(m.KeyBufferCount, s.keysBuffered) << "frame " << s.frame;
    }
    testing::internal::CaptureStderr();
    EXPECT_THROW(PollUntilFrame(kind, 9), ProgramExit);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "script ended\n");
    EXPECT_EQ(Machine().RetracesBegun, 9u);
  }
}

TEST(HeadlessTiming, ScriptEndsTheProgramAfterItsLastStep) {
  struct Case {
    const char* script;
    std::uint64_t endFrame;
  };
  const Case cases[] = {
      {"", 1},                 // nothing to do: the first frame ends it
      {"# only a comment", 1},
      {"move 1 1", 2},         // one frame after the last step
      {"wait 0\nwait 0", 2},
      {"wait 4", 5},           // when the last wait is over
      {"click left", 4},       // down at 1, up at 3
      {"wait 2\npress space\nwait 1", 6},
  };
  for (const Case& c : cases) {
    for (PollKind kind : {PollKind::PortRead, PollKind::InputRead}) {
      HeadlessHost host;
      std::string error;
      ASSERT_TRUE(host.LoadScript(c.script, error)) << error;
      testing::internal::CaptureStderr();
      EXPECT_EQ(FrameOfScriptEnd(host, kind, 20), c.endFrame) << c.script;
      testing::internal::GetCapturedStderr();
    }
  }
}

TEST(HeadlessTiming, RetraceBitFollowsTheVirtualClock) {
  HeadlessHost host;
  std::string error;
  ASSERT_TRUE(host.LoadScript("wait 100", error));
  MachineReset(&host);
  // One frame of port reads: the retrace bit is set for RetraceTicks of it.
  const std::uint64_t reads = TicksPerFrame / PortReadTicks;
  std::uint64_t inRetrace = 0;
  for (std::uint64_t i = 0; i < reads; ++i) inRetrace += ReadRetraceStatus() & 1;
  EXPECT_EQ(inRetrace, RetraceTicks / PortReadTicks);
}

}  // namespace
