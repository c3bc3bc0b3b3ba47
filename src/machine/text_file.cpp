// Text files read line by line through a small buffer over DosRead.
#include "machine/text_file.h"

#include "machine/dos.h"

namespace {

constexpr std::uint8_t CarriageReturn = 0x0D, LineFeed = 0x0A, EndOfFile = 0x1A;

// Makes sure a byte is buffered unless the file has no more (or no more
// may be read); `has` tells which.
std::uint16_t Peek(TextFile& file, bool& has) {
  if (file.Position >= file.Filled && !file.AtPhysicalEnd && !file.LimitReached) {
    std::uint32_t allowed = file.Limits.FileBytes - file.BytesRead;
    auto ask = static_cast<std::uint16_t>(allowed < sizeof file.Buffer ? allowed : sizeof file.Buffer);
    std::uint16_t done = 0;
    if (ask > 0) {
      std::uint16_t error = DosRead(file.Handle, file.Buffer, ask, done);
      if (error != DosOk) return error;
    }
    file.Position = 0;
    file.Filled = done;
    file.BytesRead += done;
    if (ask == 0) file.LimitReached = true;
    if (done == 0) file.AtPhysicalEnd = true;
  }
  has = file.Position < file.Filled;
  return DosOk;
}

}  // namespace

std::uint16_t TextOpen(TextFile& file, std::string_view path, TextLimits limits) {
  file = TextFile{};
  file.Limits = limits;
  std::uint16_t error = DosOpen(path, 0, file.Handle);
  if (error == DosOk) file.Open = true;
  return error;
}

std::uint16_t TextAtEnd(TextFile& file, bool& atEnd) {
  bool has = false;
  std::uint16_t error = Peek(file, has);
  atEnd = !has || file.Buffer[file.Position] == EndOfFile;
  return error;
}

std::uint16_t TextReadLine(TextFile& file, ShortString<80>& line) {
  line.Clear();
  bool has = false;
  std::uint16_t error;
  // The line's bytes, up to the line's capacity.
  while ((error = Peek(file, has)) == DosOk && has) {
    std::uint8_t byte = file.Buffer[file.Position];
    if (byte == CarriageReturn || byte == EndOfFile || line.Length == line.Capacity()) break;
    line.Bytes[line.Length++] = static_cast<char>(byte);
    ++file.Position;
  }
  if (error != DosOk) return error;
  // The rest of the line is skipped, with its CR and one LF after it; a 1Ah
  // stays to end the file. A line whose end is too far away ends the file.
  std::uint32_t skipped = 0;
  while ((error = Peek(file, has)) == DosOk && has) {
    std::uint8_t byte = file.Buffer[file.Position];
    if (byte == EndOfFile) return DosOk;
    if (byte != CarriageReturn && skipped == file.Limits.LineSkip) {
      file.LimitReached = true;
      file.Position = file.Filled;
      return DosOk;
    }
    ++file.Position;
    if (byte == CarriageReturn) break;
    ++skipped;
  }
  if (error != DosOk || !has) return error;
  if ((error = Peek(file, has)) == DosOk && has && file.Buffer[file.Position] == LineFeed) {
    ++file.Position;
  }
  return error;
}

bool TextLeftUnread(TextFile& file) {
  if (!file.LimitReached || !file.Open) return false;
  if (file.Position < file.Filled) return true;
  std::uint8_t byte = 0;
  std::uint16_t done = 0;
  return DosRead(file.Handle, &byte, 1, done) == DosOk && done == 1;
}

std::uint16_t TextClose(TextFile& file) {
  if (!file.Open) return DosInvalidHandle;
  file.Open = false;
  return DosClose(file.Handle);
}
