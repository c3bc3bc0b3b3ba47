// The host the image loaders run the codec on: one file, the bytes a viewer
// has handed over so far, read from memory; no display, no input, no console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host.h"

class MemoryFileHost final : public Host {
 public:
  // Every name opens the same bytes, which must outlive the host.
  MemoryFileHost(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  void Poll(PollKind) override {}
  std::uint64_t Now() override { return 0; }
  void FrameReady(std::uint64_t) override {}
  bool WriteStdout(std::string_view) override { return true; }
  void WriteStderr(std::string_view) override {}

  std::uint16_t FileOpen(std::string_view dosPath, FileAccess access, int& hostHandle) override;
  std::uint16_t FileCreate(std::string_view dosPath, int& hostHandle) override;
  std::uint16_t FileRead(int hostHandle, void* buffer, std::uint16_t count, std::uint16_t& done) override;
  std::uint16_t FileWrite(int hostHandle, const void* buffer, std::uint16_t count,
                          std::uint16_t& done) override;
  std::uint16_t FileClose(int hostHandle) override;
  std::uint16_t FileAttributes(std::string_view dosPath, std::uint16_t& attributes) override;
  std::uint16_t FileDelete(std::string_view dosPath) override;
  std::uint16_t ProgramStart(std::string_view dosProgram, std::string_view tail) override;
  bool ProgramOutput(char* buffer, std::size_t capacity, std::size_t& count) override;
  const std::vector<std::string>& Environment() override { return environment_; }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t position_ = 0;
  bool open_ = false;
  std::vector<std::string> environment_;
};
