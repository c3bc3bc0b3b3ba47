#include "pitool_session.h"

#include <filesystem>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <system_error>

#include "host/tool/tool_host.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "pi/pi_format.h"

namespace {

// The tool host with the emulated console muted: pitool reports every
// failure itself, so the encoder's one-character mark would only be noise.
class PitoolHost : public ToolHost {
 public:
  bool WriteStdout(std::string_view) override { return true; }
};

constexpr std::size_t MaxCodecPath = 255;  // the decoder keeps names of up to 255 bytes

std::mutex MessageLock;
bool ProgressShown = false;  // a progress line without its new line is on the terminal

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

std::string ResultText(std::int16_t result) {
  switch (result) {
    case PiNotPi: return "not a Pi file";
    case PiNotSixteenColour: return "not a sixteen-colour picture (Planes is not 4)";
    case PiBadSize: return "its size is outside what the codec handles (width 8..1280, height 1..65535)";
    case PiHeaderTooLong: return "its header is too long to read";
    case DosFileNotFound: return "file not found";
    case DosPathNotFound: return "path not found";
    case DosAccessDenied: return "access denied";
    case DosTooManyOpenFiles: return "too many open files";
    case DosNotEnoughMemory: return "not enough memory";
    case DosWriteFault: return "write fault";
    case DosReadFault: return "read fault";
    case DosDiskFull: return "disk full";
    default: return "DOS error " + std::to_string(result);
  }
}

int Refuse(std::string_view file, std::string_view reason) {
  WriteMessageLine("pitool: " + std::string(file) + ": " + std::string(reason));
  return ExitBadInput;
}

void WriteMessageLine(std::string_view line) {
  std::lock_guard lock(MessageLock);
  std::string text = ProgressShown ? "\r\x1b[K" : "";
  text.append(line).append("\n");
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  ProgressShown = false;
}

void WriteProgressLine(std::string_view text, bool last) {
  std::lock_guard lock(MessageLock);
  std::string line = "\r" + std::string(text) + (last ? "\n" : "");
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  ProgressShown = !last;
}

int UsageError(std::string_view message) {
  std::cerr << "pitool: " << message << "\nTry 'pitool --help'.\n";
  return ExitUsage;
}
