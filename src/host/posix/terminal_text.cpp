/*
 * Walks UTF-8 text one character at a time, copying what prints and turning controls and stray
 * bytes into caret and M- notation. Both public functions share one loop and differ only in
 * whether tab, line feed and carriage return pass through.
 */
#include "host/posix/terminal_text.h"

#include "machine/sjis.h"

namespace {

// A seven-bit value as cat -v shows it.
void AppendSeven(std::string& out, unsigned value) {
  if (value < 0x20) {
    out += '^';
    // Adding 40h gives the caret's letter: 1Bh (ESC) becomes 5Bh, shown as ^[.
    out += static_cast<char>(value + 0x40);
  } else if (value == 0x7F) {
    out += "^?";
  } else {
    out += static_cast<char>(value);
  }
}

std::string Visible(std::string_view utf8, bool keepLineControls) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    Utf8Char character = ReadUtf8Char(utf8);
    if (character.Length == 0) {  // a byte of no UTF-8 character (always 80h or more)
      out += "M-";
      AppendSeven(out, static_cast<unsigned char>(utf8[0]) & 0x7Fu);
      // Only one byte is dropped, so a valid character right after it is still read whole.
      utf8.remove_prefix(1);
      continue;
    }
    char32_t code = character.Code;
    bool lineControl = code == '\t' || code == '\n' || code == '\r';
    if ((lineControl && keepLineControls) || (code >= 0x20 && code != 0x7F && (code < 0x80 || code > 0x9F))) {
      out.append(utf8.substr(0, character.Length));
    } else if (code >= 0x80) {
      out += "M-";
      AppendSeven(out, static_cast<unsigned>(code - 0x80));
    } else {
      AppendSeven(out, static_cast<unsigned>(code));
    }
    utf8.remove_prefix(character.Length);
  }
  return out;
}

}  // namespace

std::string VisibleOnTerminal(std::string_view utf8) { return Visible(utf8, true); }

std::string VisibleInLine(std::string_view utf8) { return Visible(utf8, false); }
