// Writing an output file safely: the bytes go to a temporary file created
// exclusively beside the target, which is renamed over the target only once
// it is complete, so that a failure never destroys what was there.
#pragma once

#include <string>

struct TemporaryOutput {
  std::string Target;  // the file that the output becomes
  std::string Path;    // the temporary file beside it
};

// Creates an empty temporary file in the target's folder, exclusively (it
// never reuses a file that exists); false with a reason.
bool CreateTemporaryBeside(const std::string& target, TemporaryOutput& output, std::string& reason);
// Renames the temporary file over the target; on failure removes it.
bool CommitTemporary(TemporaryOutput& output, std::string& reason);
// Removes the temporary file (after a failed write).
void DiscardTemporary(TemporaryOutput& output);
