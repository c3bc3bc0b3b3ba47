// What the tests read back from the machine: a row of the text layer as
// UTF-8, and whether a process has ended.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <fstream>
#include <string>

#include "machine/console.h"
#include "machine/sjis.h"

// Row `row` (0-based) of the text layer, without the blanks after its text.
inline std::string ConsoleRowText(int row) {
  std::string text;
  for (const TextCell& cell : Console().Cells[row]) {
    if (cell.Half == 2) continue;
    char32_t code = cell.Code == 0 ? U' ' : cell.Code;
    AppendUtf8(text, code);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// True when no process of that id runs any more: gone, or a zombie that
// only waits to be reaped by whoever took it over.
inline bool ProcessEnded(pid_t pid) {
  if (kill(pid, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::size_t close = line.rfind(')');
  return close == std::string::npos || (close + 2 < line.size() && line[close + 2] == 'Z');
}
