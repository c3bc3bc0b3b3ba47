// What the DOS tests share: a scratch directory that is the current
// directory while a test runs, host files written and read, and the machine
// started on the test host.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "machine/console.h"
#include "machine/machine.h"
#include "support/test_host.h"

// A fresh directory under the system's temporary directory, made the current
// directory for the test's lifetime and removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pxavu-dos-XXXXXX").string();
    Path = mkdtemp(pattern.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(Path);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Path, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string Path;

 private:
  std::filesystem::path previous_;
};

// Writes bytes to a host file (relative to the current directory), making
// its directories.
inline void WriteHostFile(const std::string& path, std::string_view bytes) {
  std::filesystem::path file(path);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The machine on a fresh test host, the console before its set-up sequence.
inline void StartDosMachine(TestHost& host) {
  MachineReset(&host);
  ConsoleReset();
}
