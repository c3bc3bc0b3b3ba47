// The files pitool reads and writes, and what goes wrong with them in the
// user's words.
//
// Inputs are read only when they are regular files (after following links),
// and never past a bound. Outputs are written into a new temporary file made
// exclusively beside the target and renamed over it once complete: a failure
// or a signal leaves the target, and whatever a link there points at, as it
// was. A target that is a folder, device, FIFO or socket (also through a
// link) is refused and left alone; a link to a regular file is replaced by
// the new file, and the file it pointed at stays as it was.
#pragma once

#include <cstddef>
#include <string>

#include "host/posix/safe_file.h"

// What an errno value means, in the user's words.
std::string ErrnoText(int error);

// Why path cannot be read as an input file ("is a folder", "file not
// found", ...), or "" when it is a regular file.
std::string InputProblem(const std::string& path);
// Reads the first maxBytes of the regular file at path (all of a shorter
// file); returns 0 or an errno value.
int ReadStart(const std::string& path, std::size_t maxBytes, std::string& bytes);

// Starts writing target; false with the reason.
bool BeginOutput(const std::string& target, SafeFile& file, std::string& reason);
// Writes bytes to the output; false with the reason (the output is then
// abandoned).
bool WriteOutput(SafeFile& file, const void* bytes, std::size_t count, std::string& reason);
// Renames the complete output over its target; false with the reason (the
// target is then as it was).
bool CommitOutput(SafeFile& file, std::string& reason);
// Writes the whole of bytes to target; false with the reason.
bool WriteWholeFile(const std::string& target, const std::string& bytes, std::string& reason);
