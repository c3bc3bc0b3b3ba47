// The narrow interface through which the emulated machine and its DOS reach
// the desktop: time, input, showing a frame, the console's host side, and the
// files, programs and environment of the host. Hosts live in src/host/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Machine time is counted in ticks; a frame of the 60 Hz retrace clock is
// TicksPerFrame ticks, of which the last RetraceTicks are the retrace.
inline constexpr std::uint64_t TicksPerFrame = 65536;
inline constexpr std::uint64_t RetraceTicks = 4096;

enum class PollKind : std::uint8_t {
  PortRead,     // the retrace status port was read
  InputRead,    // the pointer, the key matrix or the key buffer was read
  ProgramRuns,  // a program started by the machine runs: the host may wait a little for it
};

enum class FileAccess : std::uint8_t { Read = 0, Write = 1, ReadWrite = 2 };

class Host {
 public:
  virtual ~Host() = default;

  // Called on every port read and input call. The host moves its clock on
  // (virtual or real), delivers pending input into the machine state, and may
  // sleep when the program is only polling.
  virtual void Poll(PollKind kind) = 0;
  // The current machine time in ticks.
  virtual std::uint64_t Now() = 0;
  // A retrace began: frame number `frame` is complete and may be shown.
  virtual void FrameReady(std::uint64_t frame) = 0;

  // Standard output and error of the host, UTF-8. Returns false on failure.
  virtual bool WriteStdout(std::string_view utf8) = 0;
  virtual void WriteStderr(std::string_view utf8) = 0;

  // Files of the host, named by DOS paths (Shift-JIS bytes, "\" or "/").
  // Each returns 0 or a DOS error code.
  virtual std::uint16_t FileOpen(std::string_view dosPath, FileAccess access, int& hostHandle) = 0;
  virtual std::uint16_t FileCreate(std::string_view dosPath, int& hostHandle) = 0;
  virtual std::uint16_t FileRead(int hostHandle, void* buffer, std::uint16_t count,
                                 std::uint16_t& done) = 0;
  virtual std::uint16_t FileWrite(int hostHandle, const void* buffer, std::uint16_t count,
                                  std::uint16_t& done) = 0;
  virtual std::uint16_t FileClose(int hostHandle) = 0;
  // Closes a file the program leaves open as it ends; a file it was writing
  // is dropped, so that what it would have replaced stays as it was.
  virtual void FileAbandon(int hostHandle) { FileClose(hostHandle); }
  virtual std::uint16_t FileAttributes(std::string_view dosPath, std::uint16_t& attributes) = 0;
  virtual std::uint16_t FileDelete(std::string_view dosPath) = 0;

  // Programs of the host, one at a time. ProgramStart begins a program with
  // a DOS command tail: 0 when it runs, else a DOS error code. Until
  // ProgramOutput reports its end, the machine takes what the program writes
  // (Shift-JIS bytes for the console) and polls the host with
  // PollKind::ProgramRuns in between, so that the host keeps its screen,
  // its input and its clock going while the program runs.
  virtual std::uint16_t ProgramStart(std::string_view dosProgram, std::string_view tail) = 0;
  // Up to capacity bytes the program wrote, into buffer (count of them);
  // false once it has ended and everything it wrote was given.
  virtual bool ProgramOutput(char* buffer, std::size_t capacity, std::size_t& count) = 0;

  // The environment as DOS keeps it: "NAME=value" strings, Shift-JIS bytes.
  virtual const std::vector<std::string>& Environment() = 0;

  // The program is stopping on an I/O error: the runtime error line is on
  // the console and fileLine (Shift-JIS) names the file that failed. A host
  // whose screen would vanish with the program keeps it up until the user
  // has seen it; the others return at once.
  virtual void IoErrorStopped(std::string_view fileLine) { (void)fileLine; }
};
