// The list file's lines as pxavu reads them, kept whole, so that pitool
// check can say what the reading cuts: lines past 80 bytes, names past 12,
// titles past 50, entries past the 80th, and line ends that are no CR.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One entry line (a handler, an opening picture or a menu item).
struct ListEntryLine {
  int Number = 0;       // the line's number, from 1
  std::string Name;     // as written in full (Shift-JIS)
  std::string Title;    // the same
  std::size_t Bytes = 0;  // the line's length
};

struct ListScan {
  std::vector<ListEntryLine> Entries;
  bool LineFeedsAlone = false;  // LF bytes but no CR: the whole file is one line
};

// Splits as the program does: a CR ends a line (an LF after it belongs to
// the line end), 1Ah ends the file; a line's first byte tells its kind.
ListScan ScanListFile(std::string_view bytes);

// Shift-JIS text for a report: a control byte as ^X (ESC as ^[), and its
// width on a terminal (each byte one column, as code page 932 text takes).
std::string Visible(std::string_view sjis);
std::size_t VisibleWidth(std::string_view sjis);
