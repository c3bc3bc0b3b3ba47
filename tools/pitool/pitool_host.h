// The host pitool's codec runs on: files of the host, with the console
// muted (pitool reports every failure itself, so the encoder's one-character
// mark would only be noise on standard output), inputs opened only when
// they are regular files, and the one output the codec creates handed the
// temporary file pitool prepared for it. The codec deletes nothing: the
// encoder's removal of a file whose write failed is the removal of that
// temporary file, which pitool does when it abandons it.
#pragma once

#include <string>

#include "host/posix/safe_file.h"
#include "host/tool/tool_host.h"

class PitoolHost : public ToolHost {
 public:
  bool WriteStdout(std::string_view) override { return true; }
  std::uint16_t FileOpen(std::string_view dosPath, FileAccess access, int& hostHandle) override;
  std::uint16_t FileCreate(std::string_view dosPath, int& hostHandle) override;
  std::uint16_t FileClose(int hostHandle) override;
  std::uint16_t FileDelete(std::string_view dosPath) override;

  // The codec's next create of output->Target gets output's descriptor; its
  // close leaves the descriptor open, so that pitool alone decides whether
  // the file is committed. nullptr: creates are refused.
  void PrepareOutput(SafeFile* output) { output_ = output; }

 private:
  SafeFile* output_ = nullptr;
};

// The host of every pitool command.
PitoolHost& ThePitoolHost();
