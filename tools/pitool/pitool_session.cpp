#include "pitool_session.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "host/tool_host.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "shell/startup.h"

namespace {

// The tool host with the emulated console muted: pitool reports every
// failure itself, so the encoder's one-character mark would only be noise.
class PitoolHost : public ToolHost {
 public:
  bool WriteStdout(std::string_view) override { return true; }
};

constexpr std::size_t MaxCodecPath = 255;  // the decoder keeps names of up to 255 bytes

}  // namespace

std::uint16_t StartPitoolMachine() {
  static PitoolHost host;
  alignas(16) static std::uint8_t workBuffer[PitoolWorkParagraphs * 16];
  MachineReset(&host);
  MapMemory(WorkBufferSegment, workBuffer, sizeof workBuffer);
  return WorkBufferSegment;
}

bool CodecPath(const std::string& hostPath, std::string& dosPath, std::string& reason) {
  if (hostPath.find('\\') != std::string::npos) {
    reason = "the path contains \"\\\", which DOS paths take as a separator";
    return false;
  }
  if (SjisToUtf8(Utf8ToSjis(hostPath)) != hostPath) {
    reason = "the path has characters outside code page 932";
    return false;
  }
  dosPath = DosPathOf(hostPath);
  if (dosPath.size() > MaxCodecPath) {
    reason = "the full path is longer than 255 bytes";
    return false;
  }
  return true;
}

bool SameFile(const std::string& in, const std::string& out) {
  std::error_code error;
  return std::filesystem::equivalent(in, out, error) && !error;
}

int Refuse(std::string_view file, std::string_view reason) {
  std::cerr << "pitool: " << file << ": " << reason << "\n";
  return ExitBadInput;
}

int UsageError(std::string_view message) {
  std::cerr << "pitool: " << message << "\nTry 'pitool --help'.\n";
  return ExitUsage;
}
