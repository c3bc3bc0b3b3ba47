// Host files written and read safely.
//
// A file is written into a new temporary file created exclusively beside its
// target (O_CREAT|O_EXCL, never through a link) and renamed over the target
// only once every byte was written and flushed: a failure, or a signal that
// ends the process, leaves the target (and anything a link there points at)
// exactly as it was. A target that exists but is not a regular file or a
// link (a folder, device or FIFO) is refused, never replaced.
//
// A file is read only when it is a regular file after following links; it
// is opened without blocking, so that a FIFO in its place cannot hang the
// reader, and checked again on the opened descriptor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct SafeFile {
  int Fd = -1;
  std::string Target;
  std::string Temporary;
};

// Starts writing target. Returns 0, or an errno value: the create's, or
// EISDIR / EEXIST for a target that is a folder / another kind of file.
int SafeFileBegin(const std::string& target, SafeFile& file);
// Flushes and closes the temporary file and renames it over the target.
// Returns 0, or the errno value of the step that failed (the temporary file
// is then removed and the target left as it was).
int SafeFileCommit(SafeFile& file);
// Closes and removes the temporary file; the target is untouched.
void SafeFileAbandon(SafeFile& file);
// Writes all of bytes to the file; returns 0 or the errno value (ENOSPC for
// a write that wrote nothing more).
int SafeFileWrite(SafeFile& file, const void* bytes, std::size_t count);

// Writes all of bytes as the whole new content of target, safely; returns 0
// or the errno value of the step that failed (the target is then as it was).
int SafeFileWriteWhole(const std::string& target, std::string_view bytes);

// Removes every temporary file still pending; async-signal-safe.
void RemovePendingTemporaries();
// Installs SIGINT and SIGTERM handlers that remove the pending temporary
// files and end the process with exit code 128 + the signal (130, 143).
void RemoveTemporariesOnSignal();
// Called by that handler before the process ends, when set: what else goes
// with the process (a host program's group). Async-signal-safe.
extern void (*volatile SignalExitHook)();

// Opens path for reading when it is a regular file after following links:
// returns the descriptor, or -1 with errno set (ENOENT for anything that is
// not a regular file, so that callers treat it as a missing file; EISDIR
// for a folder).
int OpenRegularFile(const std::string& path);
// Reads the whole regular file at path, at most maxBytes of it; returns 0, or
// an errno value (EFBIG when the file holds more than maxBytes).
int ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);
