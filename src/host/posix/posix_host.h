// The POSIX side of DOS: files, paths, programs, environment and standard
// output for every host. Paths are DOS paths in Shift-JIS: "\" and "/" both
// separate, a drive letter maps to "/" or to a directory given by option,
// non-ASCII bytes are converted to the host's UTF-8, and a name that does not
// exist as written is matched component by component ignoring ASCII case, as
// raw Shift-JIS bytes, and in its composed and decomposed Unicode forms.
//
// A collection may also be a container (an archive, a CD or floppy image):
// relative paths then lead into it, read-only, from the list file's folder
// inside; absolute paths and drive letters stay the host's. What the program
// creates there goes into an overlay folder of the user's cache, which later
// opens read first; the same overlay takes the writes of a collection folder
// that cannot be written to.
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

#include "host/posix/collection_mount.h"
#include "host/posix/handler_copy.h"
#include "host/posix/host_program.h"
#include "host/posix/name_forms.h"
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
  // Relative paths lead into the container (when there is one) and the
  // overlay (when there is one).
  void Mount(CollectionMount mount) { collection_ = std::move(mount); }
  const CollectionMount& Mounted() const { return collection_; }
  // The host file that a file being written becomes at its close ("" for
  // any other handle).
  std::string WrittenPath(int hostHandle) const;

  // The host path a DOS path names (resolving the forms of names that do not
  // exist as written); how, when given, tells how the path was found.
  std::string HostPath(std::string_view dosPath, NameMatch* how = nullptr) const;
  // How the file a DOS path names was found: in the container, or on the
  // host as HostPath tells.
  NameMatch HowFound(std::string_view dosPath) const;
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
  // Where a DOS path leads: into the collection (a relative path, inside
  // set to its components from the collection's root, "." and ".." gone),
  // nowhere (a relative path whose ".." would leave a container), or to the
  // host (any other path, or every path without a mount).
  enum class Place : std::uint8_t { Host, Inside, Nowhere };
  Place PlaceOf(std::string_view dosPath, std::vector<std::string>& inside) const;
  // The overlay's host path for a place in the collection ("" without one).
  std::string OverlayPath(const std::vector<std::string>& inside) const;
  // The file operations on the collection's container (posix_collection.cpp).
  std::uint16_t OpenInContainer(const std::vector<std::string>& inside, FileAccess access, int& hostHandle);
  std::uint16_t ContainerAttributes(const std::vector<std::string>& inside, std::uint16_t& attributes) const;
  std::uint16_t CreateInOverlay(const std::string& overlayPath, int& hostHandle);
  std::uint16_t CreateHostFile(const std::string& path, int& hostHandle);
  // When the handled file (a DOS name) is a file of the collection's
  // container, copies it out for the handler and makes argument the copy's
  // path; the copy goes when the handler has ended (handler_copy.cpp).
  void HandContainerFile(std::string_view dosName, std::string& argument);

  // A file of the container open for reading: its bytes and the position.
  struct ContainerFile {
    std::shared_ptr<const std::string> Bytes;
    std::size_t Position = 0;
  };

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
  CollectionMount collection_;
  std::map<int, ContainerFile> containerFiles_;  // by host handle, from ContainerHandles up
  int nextContainerHandle_;
  std::unique_ptr<HandlerCopy> handlerCopy_;  // the running handler's copy of a container file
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
