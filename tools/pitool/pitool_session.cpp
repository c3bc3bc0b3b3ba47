/*
 * Holds what the commands have in common: starting the machine, turning host paths into DOS paths,
 * and writing messages. CodecPath points the codec's drive at the file's folder, and
 * StartPitoolMachine puts the machine onto the same host. Messages and progress lines share one
 * lock and one flag, so that a message can wipe an unfinished progress line first.
 */
#include "pitool_session.h"

#include <sys/stat.h>

#include <filesystem>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <system_error>

#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "pi/pi_format.h"
#include "pi/pi_result_text.h"
#include "pitool_host.h"

namespace {

constexpr char CodecDrive = 'P';
constexpr std::size_t MaxCodecPath = 255;  // the decoder keeps names of up to 255 bytes

std::mutex MessageLock;
bool ProgressShown = false;  // a progress line without its new line is on the terminal

// Why a Pi file's header could not be read: the file ends before it does,
// or it does not fit in the decoder's first read.
std::string HeaderProblem(const std::string& piFile) {
  struct stat info;
  // Only a file at least as long as the first read can have a header that did not fit in it. With
  // no name given, or when stat fails, the answer is the shorter file's.
  if (!piFile.empty() && stat(piFile.c_str(), &info) == 0 &&
      static_cast<std::size_t>(info.st_size) >= PitoolFirstRead) {
    return "its header is longer than the " + std::to_string(PitoolFirstRead) + " bytes the decoder reads first";
  }
  return "the file ends inside its header";
}

}  // namespace

std::uint16_t StartPitoolMachine() {
  // Static because the machine goes on using the buffer after this function returns. Each start
  // maps the same one.
  alignas(16) static std::uint8_t workBuffer[PitoolWorkParagraphs * 16];
  MachineReset(&ThePitoolHost());
  MapMemory(WorkBufferSegment, workBuffer, sizeof workBuffer);
  return WorkBufferSegment;
}

bool CodecPath(const std::string& hostPath, std::string& dosPath, std::string& reason) {
  std::filesystem::path path(hostPath);
  std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") {
    reason = "is a folder";
    return false;
  }
  if (name.find('\\') != std::string::npos) {
    reason = "the name contains \"\\\", which DOS paths take as a separator";
    return false;
  }
  std::string sjis = Utf8ToSjis(name);
  // A character without a Shift-JIS form does not survive the way there and back, so a changed
  // name reveals it.
  if (SjisToUtf8(sjis) != name) {
    reason = "the name has characters with no Shift-JIS form";
    return false;
  }
  dosPath = std::string(1, CodecDrive) + ":\\" + sjis;
  if (dosPath.size() > MaxCodecPath) {
    reason = "the name is longer than " + std::to_string(MaxCodecPath - 3) + " bytes in Shift-JIS";
    return false;
  }
  // Only the last name goes into the DOS path, and the folder becomes the drive's root: pics/a.pi
  // maps P: to pics, and a bare a.pi maps it to the working folder.
  std::string folder = path.parent_path().string();
  ThePitoolHost().MapDrive(CodecDrive, folder.empty() ? "." : folder);
  return true;
}

bool SameFile(const std::string& in, const std::string& out) {
  std::error_code error;
  // An output that does not exist yet is not the input, and gives false.
  return std::filesystem::equivalent(in, out, error) && !error;
}

std::string ResultText(std::int16_t result, const std::string& piFile) {
  return result == PiHeaderTooLong ? HeaderProblem(piFile) : PiResultText(result);
}

int Refuse(std::string_view file, std::string_view reason) {
  WriteMessageLine("pitool: " + std::string(file) + ": " + std::string(reason));
  return ExitBadInput;
}

void WriteMessageLine(std::string_view line) {
  std::lock_guard lock(MessageLock);
  // Goes back to the line's start and erases it, so the message does not run into the progress
  // text.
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
