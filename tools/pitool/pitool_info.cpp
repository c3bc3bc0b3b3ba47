// pitool info: the header of a Pi file, read as the viewer reads it (the
// scan for the Filler's 00h starts right after the signature).
#include <cstdio>
#include <iostream>
#include <string>

#include "machine/dos.h"
#include "machine/sjis.h"
#include "pi/pi_decoder.h"
#include "pi/pi_format.h"
#include "pitool_session.h"

namespace {

// 4096 * 16 is 65536, one more than 16 bits hold, so the value fits only because ReadBufferOffset
// is taken off. An offset of 0 would wrap it to 0, and the loop in ReadStart would then not end.
constexpr std::uint16_t ReadSize = PitoolWorkParagraphs * 16 - ReadBufferOffset;  // the decoder's first read

std::string Hex(std::uint8_t byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// The four Machine bytes as text when printable, else in hex.
std::string MachineText(const std::uint8_t machine[4]) {
  // Both forms are built in one pass, and a single byte outside 20h..7Eh turns the whole answer to
  // hex. Four zero bytes give 00h 00h 00h 00h.
  std::string text = "\"", hex;
  bool printable = true;
  for (int i = 0; i < 4; ++i) {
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
  if (header.HasPosition) {
    return text + ", position " + std::to_string(header.PositionX) + "," + std::to_string(header.PositionY);
  }
  return text + ", no position record";
}

// The header's offsets index bytes, so bytes must be the buffer that PiReadHeader parsed. fileSize
// must count the whole file, since the stream length is taken from it: 10000 bytes with
// StreamStart 90 leave 9910.
void PrintHeader(const std::uint8_t* bytes, const PiHeader& header, std::uint32_t fileSize) {
  // The length is given explicitly, so a zero byte inside the comment does not cut it short.
  std::string comment(reinterpret_cast<const char*>(bytes) + header.CommentStart, header.CommentLength);
  bool doubled = header.Aspect[0] == 0x02 && header.Aspect[1] == 0x01;
  std::cout << "signature: Pi\n"
            << "comment: \"" << SjisToUtf8(comment) << "\" (" << header.CommentLength << " bytes)\n"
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
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t* entry = header.Palette + 3 * i;
    std::cout << "  " << (i < 10 ? " " : "") << i << ": " << Hex(entry[0]) << " " << Hex(entry[1]) << " "
              << Hex(entry[2]) << "\n";
  }
}

// Reads the first ReadSize bytes and counts the rest of the file.
std::uint16_t ReadStart(std::uint16_t handle, std::vector<std::uint8_t>& bytes, std::uint32_t& fileSize) {
  bytes.resize(ReadSize);
  std::uint16_t done = 0;
  std::uint16_t error = DosRead(handle, bytes.data(), ReadSize, done);
  // Shrunk to what was read, so the header parser cannot run into the zeros that resize put there.
  bytes.resize(done);
  fileSize = done;
  std::vector<std::uint8_t> rest(ReadSize);
  // A full read means that more may follow, and a short one ends the file. A file of exactly
  // ReadSize bytes takes a second read, which adds 0.
  while (error == DosOk && done == ReadSize) {
    error = DosRead(handle, rest.data(), ReadSize, done);
    fileSize += done;
  }
  return error;
}

int ShowInfo(const std::string& in) {
  std::string dosPath, reason;
  if (!CodecPath(in, dosPath, reason)) return Refuse(in, reason);
  StartPitoolMachine();
  std::uint16_t handle = 0;
  std::uint16_t error = DosOpen(dosPath, 0, handle);
  // DOS error codes share the text lookup of the codec's signed 16-bit results, hence the cast.
  if (error != DosOk) return Refuse(in, PiResultText(static_cast<std::int16_t>(error)));
  std::vector<std::uint8_t> bytes;
  std::uint32_t fileSize = 0;
  error = ReadStart(handle, bytes, fileSize);
  // Closed before the error is looked at, so that a failed read releases the handle too.
  DosClose(handle);
  if (error != DosOk) return Refuse(in, PiResultText(static_cast<std::int16_t>(error)));
  PiHeader header;
  std::int16_t result = PiReadHeader(bytes.data(), bytes.size(), header);
  if (result != PiOk) return Refuse(in, PiResultText(result));
  PrintHeader(bytes.data(), header, fileSize);
  return ExitOk;
}

}  // namespace

int RunInfo(const std::vector<std::string>& args) {
  // A leading "--" is taken for an option, so a file with such a name has to be given with a
  // folder, as in ./--a.pi.
  if (args.size() != 1 || args[0].starts_with("--")) return UsageError("info takes IN.pi");
  return ShowInfo(args[0]);
}
