/*
 * Brings a host file within the codec's reach, turns codec results into messages and puts text on
 * the terminal. CodecPath maps the file's folder to a drive of pitool's host, and
 * StartPitoolMachine resets the machine onto that same host, with the work buffer the codec is
 * given. A failed result goes through ResultText and Refuse to WriteMessageLine, which makes
 * control bytes visible. Message and progress lines share one lock and one flag, so that a message
 * can clear away an unfinished progress line.
 */
#include "pitool_session.h"

#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <cstdio>
#include <limits>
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

// Held through each message or progress write, because both also set ProgressShown.
std::mutex MessageLock;
bool ProgressShown = false;  // a progress line without its new line is on the terminal

// Why a Pi file's header could not be read: the file ends before it does,
// or it does not fit in the decoder's first read.
std::string HeaderProblem(const std::string& piFile) {
  struct stat info;
  // A file of at least PitoolFirstRead bytes filled the first read, so the header must run past
  // it; a shorter one was read to its end. Without a name, or when stat fails, the file counts as
  // cut short.
  if (!piFile.empty() && stat(piFile.c_str(), &info) == 0 &&
      static_cast<std::size_t>(info.st_size) >= PitoolFirstRead) {
    return "its header is longer than the " + std::to_string(PitoolFirstRead) + " bytes the decoder reads first";
  }
  return "the file ends inside its header";
}

// cat -v's form of a byte below 80h that is a control: ^@ to ^_, ^?.
std::string CaretForm(std::uint8_t byte) {
  // Adding 40h gives the letter: ESC, 1Bh, becomes 5Bh, "[", and so shows as ^[.
  return byte == 0x7F ? "^?" : std::string{'^', static_cast<char>(byte + 0x40)};
}

bool IsControl(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// The length of the well-formed UTF-8 character at the start of text, or 0.
std::size_t Utf8Length(std::string_view text) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  // The text must not be empty, as its first byte is read before any length check.
  std::uint8_t lead = byte(0);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4                          ? 4
                                                                               : 0;
  if (length == 0 || text.size() < length) return 0;
  // Four lead bytes narrow the range of the second byte: E0h and F0h would otherwise allow
  // overlong forms, EDh surrogates, and F4h values above U+10FFFF.
  std::uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  std::uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<std::uint8_t>(text[i]);
    std::size_t length = byte < 0x80 ? 1 : Utf8Length(text.substr(i));
    if (byte < 0x80) {
      shown += IsControl(byte) ? CaretForm(byte) : std::string(1, text[i]);
    } else if (length == 2 && byte == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0) {
      // C2h 9Bh, for example, is the C1 form of ESC [; taking 80h off its second byte leaves 1Bh,
      // shown as M-^[.
      shown += "M-" + CaretForm(static_cast<std::uint8_t>(text[i + 1]) - 0x80);  // a C1 control
    } else if (length > 0) {
      shown.append(text.substr(i, length));
    } else {
      // A stray E9h loses its top bit and shows as M-i. Only this one byte is passed over, so a
      // well-formed character right after it is still recognised.
      std::uint8_t low = byte - 0x80;
      shown += "M-" + (IsControl(low) ? CaretForm(low) : std::string(1, static_cast<char>(low)));
      length = 1;
    }
    i += length;
  }
  return shown;
}

void WriteOutputLine(std::string_view line) {
  // The new line is added after VisibleText, which would turn it into ^J.
  std::string text = VisibleText(line) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
}

std::uint16_t StartPitoolMachine() {
  // Static, because the machine goes on using the buffer after this function returns.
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
  // Converting there and back finds characters that Shift-JIS cannot hold: the name then comes
  // back changed.
  if (SjisToUtf8(sjis) != name) {
    reason = "the name has characters with no Shift-JIS form";
    return false;
  }
  dosPath = std::string(1, CodecDrive) + ":\\" + sjis;
  if (dosPath.size() > MaxCodecPath) {
    // The three bytes taken off are the "P:\" in front, which leaves 252 for the name.
    reason = "the name is longer than " + std::to_string(MaxCodecPath - 3) + " bytes in Shift-JIS";
    return false;
  }
  // A bare file name has no parent path and stands for the current folder. Mapping comes last, so
  // a refused name leaves the drive as it was.
  std::string folder = path.parent_path().string();
  ThePitoolHost().MapDrive(CodecDrive, folder.empty() ? "." : folder);
  return true;
}

bool SameFile(const std::string& in, const std::string& out) {
  std::error_code error;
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
  // Returns to the start of the line and erases to its end. It goes out in the same write as the
  // message.
  std::string text = ProgressShown ? "\r\x1b[K" : "";
  text.append(VisibleText(line)).append("\n");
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

bool ParseMemorySize(std::string_view text, std::uint64_t& bytes) {
  std::uint64_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // An overflowing number, a missing one and zero are all refused; from_chars takes no sign and no
  // leading blanks here.
  if (error != std::errc() || end == text.data() || number == 0) return false;
  std::string unit(end, text.data() + text.size());
  for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "MiB" and "MB" both come down to "M"; a lone "B" stays and means bytes.
  if (unit.ends_with("IB")) unit.erase(unit.size() - 2);
  else if (unit.size() == 2 && unit.back() == 'B') unit.pop_back();
  static constexpr std::string_view Units = "KMGT";
  int shift = 0;
  if (unit.size() == 1 && Units.find(unit[0]) != std::string_view::npos) {
    // The place in Units gives the power of 1024: M is at 1, so 512M is shifted by 20 bits to
    // 536870912.
    shift = 10 * (static_cast<int>(Units.find(unit[0])) + 1);
  } else if (!unit.empty() && unit != "B") {
    return false;
  }
  // Checked before shifting, which would silently drop high bits. With T the largest number
  // accepted is 16777215.
  if (number > (std::numeric_limits<std::uint64_t>::max() >> shift)) return false;
  bytes = number << shift;
  return true;
}

std::string MemoryText(std::uint64_t bytes) {
  constexpr double MiB = 1 << 20, GiB = 1 << 30;
  char text[32];
  // Decimals are shown only from 1 to below 10 GiB: 1610612736 gives "1.5 GiB". Below 1 MiB the
  // exact byte count is given.
  if (bytes >= (std::uint64_t{10} << 30)) std::snprintf(text, sizeof text, "%.0f GiB", bytes / GiB);
  else if (bytes >= (std::uint64_t{1} << 30)) std::snprintf(text, sizeof text, "%.1f GiB", bytes / GiB);
  else if (bytes >= (std::uint64_t{1} << 20)) std::snprintf(text, sizeof text, "%.0f MiB", bytes / MiB);
  else return CountOf(bytes, "byte");
  return text;
}

int UsageError(std::string_view message) {
  std::cerr << "pitool: " << VisibleText(message) << "\nTry 'pitool --help'.\n";
  return ExitUsage;
}
