// The one host of the tests: the POSIX host's real files and programs, on a
// virtual clock the test controls, with standard output and error captured,
// file calls counted, faults injected, programs recorded, input actions
// scheduled by frame, and the frames shown noted. A headless script, when
// loaded, drives input as in a headless run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/headless/headless_host.h"

// Clock steps per poll: the headless run's, or a clock that moves only when
// the test sets Clock.
inline constexpr std::uint64_t HeadlessTicksPerPoll = 256;
inline constexpr std::uint64_t StillClock = 0;

class TestHost : public HeadlessHost {
 public:
  explicit TestHost(std::uint64_t ticksPerPoll = HeadlessTicksPerPoll);

  // Time. Every poll moves Clock on by TicksPerPoll (while a program runs,
  // as the headless host paces it: a frame per sixtieth of a second of the
  // program's run), then runs the actions
  // whose frame has come (in the order given), OnPoll, and for a read of
  // the retrace port OnPortRead.
  std::uint64_t Clock = 0;
  std::uint64_t TicksPerPoll;
  std::uint64_t FrameLimit = 0;  // past this frame the test has hung: throws (0: no limit)
  int PortPolls = 0, InputPolls = 0;
  std::function<void()> OnPoll;
  std::function<void()> OnPortRead;
  void At(std::uint64_t frame, std::function<void()> action);
  std::uint64_t Frame() const;  // retraces begun so far

  // A headless script for the input; without one the program runs on.
  bool LoadScript(std::string_view text, std::string& error);

  // Frames: every frame reported ready, the colour shown at the top-left
  // pixel (each change once), and the frames shown all black.
  std::vector<std::uint64_t> Frames;
  std::vector<int> ShownColours;
  int BlackFrames = 0;
  void ClearRecord();

  // Standard output and error as written; a failing output still keeps
  // what it was given, so that a test sees what the program tried to say.
  std::string Stdout, Stderr;
  bool FailStdout = false;

  // Files: successful opens, reads and closes are counted; the n-th read
  // from now fails with a read fault; the next read or close fails once
  // with the code given.
  int Opens = 0, Reads = 0, Closes = 0;
  int FailingRead = 0;
  std::uint16_t ReadError = 0, CloseError = 0;

  // Programs started (or refused, when handlers are not trusted): program
  // and command tail, in order.
  std::vector<std::pair<std::string, std::string>> Executed;

  void Poll(PollKind kind) override;
  std::uint64_t Now() override { return Clock; }
  void FrameReady(std::uint64_t frame) override;
  bool WriteStdout(std::string_view utf8) override;
  void WriteStderr(std::string_view utf8) override;
  std::uint16_t FileOpen(std::string_view dosPath, FileAccess access, int& hostHandle) override;
  std::uint16_t FileRead(int hostHandle, void* buffer, std::uint16_t count, std::uint16_t& done) override;
  std::uint16_t FileClose(int hostHandle) override;
  std::uint16_t ProgramStart(std::string_view program, std::string_view tail) override;

 private:
  void NoteFrame();
  std::multimap<std::uint64_t, std::function<void()>> actions_;
  bool scripted_ = false;
};
