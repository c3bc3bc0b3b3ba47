// The POSIX side of DOS: files, paths, programs, environment and standard
// output for every host. Paths are DOS paths in Shift-JIS: "\" and "/" both
// separate, a drive letter maps to "/" or to a directory given by option, a
// name that does not exist as written is matched case-insensitively component
// by component, and non-ASCII bytes are converted to the host's UTF-8.
//
// Only regular files are files: anything else (a FIFO, a device, a socket)
// is a missing file, so that nothing read can block or run without end. A
// created file is written beside its target and renamed over it at its close;
// a failed or short write, or an end of the program with the file still open,
// leaves the target as it was.
#pragma once

#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "host/posix/host_program.h"
#include "host/posix/program_text.h"
#include "host/posix/safe_file.h"
#include "machine/host.h"

class PosixHost : public Host {
 public:
  PosixHost();
  ~PosixHost() override;

  bool WriteStdout(std::string_view utf8) override;
  void WriteStderr(std::string_view utf8) override;
  std::uint16_t FileOpen(std::string_view dosPath, FileAccess access, int& hostHandle) override;
  std::uint16_t FileCreate(std::string_view dosPath, int& hostHandle) override;
  std::uint16_t FileRead(int hostHandle, void* buffer, std::uint16_t count, std::uint16_t& done) override;
  std::uint16_t FileWrite(int hostHandle, const void* buffer, std::uint16_t count,
                          std::uint16_t& done) override;
  std::uint16_t FileClose(int hostHandle) override;
  void FileAbandon(int hostHandle) override;
  std::uint16_t FileAttributes(std::string_view dosPath, std::uint16_t& attributes) override;
  std::uint16_t FileDelete(std::string_view dosPath) override;
  std::uint16_t ProgramStart(std::string_view dosProgram, std::string_view tail) override;
  bool ProgramOutput(char* buffer, std::size_t capacity, std::size_t& count) override;
  const std::vector<std::string>& Environment() override;

  // Handlers (the programs the machine starts) run only when trusted (the
  // headless host's --trust-handlers) or, in a host that asks, when the user
  // agrees; otherwise the first one skipped is said on standard error.
  void TrustHandlers(bool trust) { trustHandlers_ = trust; }
  bool HandlersTrusted() const { return trustHandlers_; }
  // The program running now, if any: a host ends it (Escape, closing) and
  // waits on it with its screen and input going on.
  HostProgram& RunningProgram() { return program_; }

  // Maps a drive letter to a host directory.
  void MapDrive(char letter, std::string hostDirectory);
  // A file the host provides for a bare name (no drive, no folder; matched
  // ignoring ASCII case) that is not found where the program looks: it is
  // opened for reading, read-only, in its place, after every other lookup.
  void AddFallbackFile(std::string dosName, std::string hostPath);
  // Fault injection: the n-th file write from now on fails (0: none); with
  // shortWrite it writes half its bytes and reports no error.
  void FailWrite(long n, bool shortWrite);
  // Tools on host files take names exactly as written: no case-insensitive
  // match, so that a new file never replaces one that differs only in case.
  void UseExactNames(bool exact) { exactNames_ = exact; }
  // Replaces the environment (tests); by default it is the process's, in 932.
  void SetEnvironment(std::vector<std::string> environment);

  // The host path a DOS path names (resolving case where the name as written
  // does not exist).
  std::string HostPath(std::string_view dosPath) const;
  // What identifies the list file at a DOS path to the handler agreements:
  // the canonical host path of the file.
  virtual std::string ListFileIdentity(std::string_view dosListPath) const;

 protected:
  // Whether the program may start for tail (the command interpreter's
  // "/C command file"); the POSIX host allows it when trusted.
  virtual bool HandlersMayRun(std::string_view tail);
  // The handled file, the tail's last word, as its handler gets it: the
  // host file found for the DOS name, by its real name on disk and relative
  // as given, when it is a regular file; "./" before a name starting with "-",
  // so that no handler takes it for an option.
  std::string HandledFileArgument(std::string_view dosName) const;

 private:
  // A file being written: its temporary file, and the error of the first
  // write that failed or fell short (it makes the close abandon the file).
  struct WrittenFile {
    SafeFile File;
    std::uint16_t Error = 0;
  };
  void NoteWriteFailure(int hostHandle, std::uint16_t error);

  // The fallback file for a DOS path that names no file; empty for none.
  std::string FallbackFor(std::string_view dosPath) const;

  std::map<char, std::string> drives_;
  std::vector<std::pair<std::string, std::string>> fallbacks_;  // DOS name, host path
  std::map<int, WrittenFile> written_;  // by host handle
  std::vector<std::string> environment_;
  bool environmentSet_ = false;  // SetEnvironment was called
  bool exactNames_ = false;      // names taken exactly as written
  long writesUntilFailure_ = 0;
  bool shortWrite_ = false;
  HostProgram program_;
  ProgramText programText_;    // its output on the way to the console
  std::string programOutput_;  // converted and not yet taken
  bool trustHandlers_ = false;
  bool skipSaid_ = false;      // the line about a skipped handler was written
};

// True when the host can name the file a DOS path names: no NUL byte, and
// every byte converts from Shift-JIS. Any other path names no file.
bool HostCanName(std::string_view dosPath);
// Maps errno to a DOS error code.
std::uint16_t DosErrorFromErrno(int error);
