#include "base/console_goto.h"

#include <cstdio>

#include "machine/dos.h"

void ConsoleGoto(int column, int line) {
  // Room for two numbers of any int: ESC "[" 11 ";" 11 "H" and the NUL.
  char sequence[32];
  int length = std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", line, column);
  ConsoleWrite(std::string_view(sequence, static_cast<std::size_t>(length)));
}
