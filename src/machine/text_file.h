// Reading text files line by line as the list file and the documents are
// read: a line ends at CR (one LF after it belongs to the line end), 1Ah or
// the physical end ends the file, and only the first 80 bytes of a line count.
// Limits set how much of a file is ever read: past them the rest of the file
// is ignored, as if it ended there, so that no file can keep the reader busy.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/short_string.h"

struct TextLimits {
  std::uint32_t FileBytes;  // bytes read from the file in all
  std::uint32_t LineSkip;   // bytes skipped after the part of a line that is kept
};

struct TextFile {
  std::uint16_t Handle = 0;
  bool Open = false;
  std::uint8_t Buffer[128] = {};
  std::uint16_t Position = 0, Filled = 0;
  bool AtPhysicalEnd = false;
  TextLimits Limits = {};
  std::uint32_t BytesRead = 0;
  bool LimitReached = false;  // the file counts as ending here
};

// Each returns 0 or the DOS error code of the failing operation.
std::uint16_t TextOpen(TextFile& file, std::string_view path, TextLimits limits);
// End of file: no bytes left, or the next byte is 1Ah.
std::uint16_t TextAtEnd(TextFile& file, bool& atEnd);
std::uint16_t TextReadLine(TextFile& file, ShortString<80>& line);
std::uint16_t TextClose(TextFile& file);
// True when a limit ended the reading before the file's end: bytes were
// left unread (one more byte is read to tell).
bool TextLeftUnread(TextFile& file);
