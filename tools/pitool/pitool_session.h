// What every pitool command shares: the exit codes, the machine with its
// host and work buffer, host paths handed to the codec as DOS paths, and
// the one-line messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pi/pi_decoder.h"

enum PitoolExit : int {
  ExitOk = 0,
  ExitBadInput = 1,
  ExitUsage = 2,
};

inline constexpr std::uint16_t PitoolWorkParagraphs = 4096;  // 64 KB: no off-screen store needed
// The bytes the decoder reads first, which must hold the whole header.
inline constexpr std::size_t PitoolFirstRead = PitoolWorkParagraphs * 16 - ReadBufferOffset;

// Resets the machine onto pitool's host and maps its work buffer; returns the
// buffer's segment.
std::uint16_t StartPitoolMachine();

// The DOS path (Shift-JIS) under which the codec reaches the host file:
// the drive P: is mapped to the file's folder, so that only the file's own
// name needs a Shift-JIS form, whatever the folders above it are called.
// False with a reason when the name cannot be expressed. Valid until the
// next call.
bool CodecPath(const std::string& hostPath, std::string& dosPath, std::string& reason);

// True when both names reach one existing file (the same name spelt
// otherwise, or a link): writing the output would destroy the input.
bool SameFile(const std::string& in, const std::string& out);
inline constexpr std::string_view IsTheInput = "is the input file itself; the output needs a name of its own";

// What a codec result means, for messages; piFile names the Pi file read,
// which tells a header cut short from one too long to read.
std::string ResultText(std::int16_t result, const std::string& piFile = {});

// The text (UTF-8) with every control byte shown as `cat -v` shows it:
// ESC as ^[, DEL as ^?, a C1 control or a byte that is no part of a UTF-8
// character as M-^[ and the like. Names and comments from elsewhere pass
// through it before they reach a terminal, which would obey them.
std::string VisibleText(std::string_view text);
// The text with A to Z in lower case: names compared as DOS compares them.
inline std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}
// "1 picture", "2 pictures".
inline std::string CountOf(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}
// One line on standard output, its text made visible.
void WriteOutputLine(std::string_view line);

// "pitool: FILE: reason" on standard error; returns ExitBadInput.
int Refuse(std::string_view file, std::string_view reason);
// One whole line on standard error, written at once (several threads may
// report), its text made visible; a progress line on the terminal is erased
// first.
void WriteMessageLine(std::string_view line);
// Rewrites the progress line in place; `last` ends it with a new line.
void WriteProgressLine(std::string_view text, bool last);
// The most memory the pictures import reads at once may take, unless
// --max-memory says otherwise.
inline constexpr std::uint64_t DefaultMaxMemory = std::uint64_t{1} << 30;
// A --max-memory value: bytes, or a number with K, M, G or T (1024-based;
// "MiB" and "MB" alike), e.g. 512M, 2G; false when it is none.
bool ParseMemorySize(std::string_view text, std::uint64_t& bytes);
// Bytes in the user's words: "805 MiB", "1.5 GiB".
std::string MemoryText(std::uint64_t bytes);
inline constexpr std::string_view MaxMemoryUsage = "--max-memory takes a size such as 512M or 2G";

// The message and a pointer to --help on standard error; returns ExitUsage.
int UsageError(std::string_view message);

// One sub-command: its name, its synopsis for --help and its entry, which
// gets the arguments after the name and returns the exit code.
struct PitoolCommand {
  const char* Name;
  const char* Synopsis;
  const char* Summary;
  int (*Run)(const std::vector<std::string>& args);
};
extern const PitoolCommand PitoolCommands[];
extern const std::size_t PitoolCommandCount;

int RunDecode(const std::vector<std::string>& args);
int RunEncode(const std::vector<std::string>& args);
int RunInfo(const std::vector<std::string>& args);
int RunThumbnail(const std::vector<std::string>& args);
int RunCatalogue(const std::vector<std::string>& args);
int RunImport(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunExtract(const std::vector<std::string>& args);
