// Reading text files line by line as the list file and the documents are
// read: a line ends at CR (one LF after it belongs to the line end), 1Ah or
// the physical end ends the file, and only the first 80 bytes of a line count.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/short_string.h"

struct TextFile {
  std::uint16_t Handle = 0;
  bool Open = false;
  std::uint8_t Buffer[128] = {};
  std::uint16_t Position = 0, Filled = 0;
  bool AtPhysicalEnd = false;
};

// Each returns 0 or the DOS error code of the failing operation.
std::uint16_t TextOpen(TextFile& file, std::string_view path);
// End of file: no bytes left, or the next byte is 1Ah.
std::uint16_t TextAtEnd(TextFile& file, bool& atEnd);
std::uint16_t TextReadLine(TextFile& file, ShortString<80>& line);
std::uint16_t TextClose(TextFile& file);
