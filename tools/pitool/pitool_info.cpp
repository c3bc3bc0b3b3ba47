// pitool info: the header of a Pi file, read as the viewer reads it (from
// the decoder's first read; the scan for the Filler's 00h starts right after
// the signature).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

#include "machine/sjis.h"
#include "pi/pi_format.h"
#include "pitool_files.h"
#include "pitool_session.h"

namespace {

// Two uppercase digits with a leading zero, so 5 gives "05"; callers add the "h" suffix themselves
// where they want one.
std::string Hex(std::uint8_t byte) {
  // Two digits and the terminating zero take three of these bytes.
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// The four Machine bytes as text when printable, else in hex.
std::string MachineText(const std::uint8_t machine[4]) {
  // Both forms are built in one pass, because only after the fourth byte is it known which one
  // applies. Bytes 41h 42h 43h 44h give "ABCD" in quotes; with 00h as the last byte the result is
  // 41h 42h 43h 00h.
  std::string text = "\"", hex;
  bool printable = true;
  for (int i = 0; i < 4; ++i) {
    // Once one byte falls outside 20h to 7Eh the flag stays false, so no control byte reaches the
    // terminal through this field.
    printable = printable && machine[i] >= 0x20 && machine[i] < 0x7F;
    text += static_cast<char>(machine[i]);
    if (i > 0) hex += ' ';
    hex += Hex(machine[i]);
    hex += 'h';
  }
  text += '"';
  return printable ? text : hex;
}

std::string ExtensionText(const PiHeader& header) {
  if (header.ExtensionLength == 0) return "none";
  std::string text = std::to_string(header.ExtensionLength) + " bytes";
  // The coordinates are printed only under this flag; an extension without it shows just its
  // length.
  if (header.HasPosition) {
    return text + ", position " + std::to_string(header.PositionX) + "," + std::to_string(header.PositionY);
  }
  return text + ", no position record";
}

// The header must have been parsed from these same bytes, since CommentStart is an offset into
// them. The file size is passed separately because the buffer holds just the start of the file.
void PrintHeader(const std::uint8_t* bytes, const PiHeader& header, std::uint64_t fileSize) {
  std::string comment(reinterpret_cast<const char*>(bytes) + header.CommentStart, header.CommentLength);
  bool doubled = header.Aspect[0] == 0x02 && header.Aspect[1] == 0x01;
  std::cout << "signature: Pi\n"
            << "comment: \"" << VisibleText(SjisToUtf8(comment)) << "\" (" << header.CommentLength << " bytes)\n"
            << "mode: " << Hex(header.Mode) << "h"
            << (header.Mode & 0x80 ? " (default palette, none in the file)" : " (palette in the file)")
            << "\n"
            << "aspect: " << Hex(header.Aspect[0]) << "h " << Hex(header.Aspect[1]) << "h"
            << (doubled ? " (every line shown twice)" : "") << "\n"
            << "planes: " << int(header.Planes) << "\n"
            << "machine: " << MachineText(header.Machine) << "\n"
            << "extension: " << ExtensionText(header) << "\n"
            << "size: " << header.Width << " x " << header.Height << "\n"
            << "code stream: " << fileSize - header.StreamStart << " bytes from offset " << header.StreamStart
            << "\n"
            << "palette:\n";
  // Sixteen entries of three bytes each: entry 5 starts at byte 15, and the last ends at byte 47.
  // They are printed whether or not the mode byte says the file carries a palette.
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t* entry = header.Palette + 3 * i;
    std::cout << "  " << (i < 10 ? " " : "") << i << ": " << Hex(entry[0]) << " " << Hex(entry[1]) << " "
              << Hex(entry[2]) << "\n";
  }
}

int ShowInfo(const std::string& in) {
  std::string reason, bytes;
  if (reason = InputProblem(in); !reason.empty()) return Refuse(in, reason);
  struct stat info;
  // A failed read skips the stat call, so errno is consulted only when stat is what failed.
  if (int error = ReadStart(in, PitoolFirstRead, bytes); error != 0 || stat(in.c_str(), &info) != 0)
    return Refuse(in, "cannot be read: " + ErrnoText(error != 0 ? error : errno));
  PiHeader header;
  std::int16_t result = PiReadHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header);
  // Refusing here, before anything is printed, means a bad header never yields a partial report.
  if (result != PiOk) return Refuse(in, ResultText(result, in));
  PrintHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), header, static_cast<std::uint64_t>(info.st_size));
  return ExitOk;
}

}  // namespace

int RunInfo(const std::vector<std::string>& args) {
  // Anything starting with "--" is taken for an option, so a file with such a name has to be given
  // as ./--name.
  if (args.size() != 1 || args[0].starts_with("--")) return UsageError("info takes IN.pi");
  return ShowInfo(args[0]);
}
