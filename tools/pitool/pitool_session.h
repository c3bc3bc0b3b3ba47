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

// "pitool: FILE: reason" on standard error; returns ExitBadInput.
int Refuse(std::string_view file, std::string_view reason);
// One whole line on standard error, written at once (several threads may
// report); a progress line on the terminal is erased first.
void WriteMessageLine(std::string_view line);
// Rewrites the progress line in place; `last` ends it with a new line.
void WriteProgressLine(std::string_view text, bool last);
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
