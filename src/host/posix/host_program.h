// A program of the host run for the machine (a handler through its command
// interpreter), kept under the host's hand: it runs in a process group of its
// own, reads /dev/null as its standard input, and writes its standard output
// and error into one pipe that the host reads without blocking, so that the
// host goes on drawing and answering while it runs. Ending it ends the whole
// group: SIGTERM, and SIGKILL for whatever is left two seconds later.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

class HostProgram {
 public:
  HostProgram() = default;
  ~HostProgram();  // a program still running is killed with its group
  HostProgram(const HostProgram&) = delete;
  HostProgram& operator=(const HostProgram&) = delete;

  // Starts the program file path with the arguments (argv[0] included);
  // false when it cannot run (no such program, no process).
  bool Start(const std::string& path, const std::vector<std::string>& arguments);
  bool Running() const { return child_ > 0; }
  // Up to capacity bytes of what it wrote; false once it has ended and the
  // pipe gave everything the program left in it.
  bool Output(char* buffer, std::size_t capacity, std::size_t& count);
  // Asks its whole process group to end (SIGTERM now, SIGKILL in two seconds).
  void End();
  bool Ending() const { return ending_; }
  // Sleeps until it writes, or for at most milliseconds.
  void Wait(int milliseconds) const;
  // How long it has run.
  std::chrono::steady_clock::duration Age() const;
  // Changes with every program started, so that a host can tell them apart.
  unsigned Serial() const { return serial_; }

 private:
  void ReadInto(char* buffer, std::size_t capacity, std::size_t& count);
  bool LeaderEnded();
  bool GroupGone() const;
  void Finish();
  void DrainLingering();

  pid_t child_ = -1;  // the group's leader, until it is reaped
  bool reaped_ = false;
  int pipe_ = -1;     // the read end, until the program's side of it closed
  bool ending_ = false;
  std::chrono::steady_clock::time_point started_, killAt_;
  unsigned serial_ = 0;
  // Pipes still held open by what the program left running in the
  // background; read and thrown away so that their writers do not block.
  std::vector<int> lingering_;
};
