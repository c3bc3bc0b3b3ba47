// pitool catalogue: a list file for a folder of Pi pictures.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One Pi picture of the folder as the list file names it.
struct CatalogueEntry {
  std::string HostName;  // the file's name in the folder (UTF-8)
  std::string Name;      // the item name: the name without ".pi", Shift-JIS
  std::string Title;     // Shift-JIS, at most 50 bytes
};

// A ".pi" entry of the folder that the list file does not name, and why.
struct LeftOutEntry {
  std::string HostName;
  std::string Reason;
};

struct FolderScan {
  std::vector<CatalogueEntry> Items;   // sorted by name without regard to case
  std::vector<LeftOutEntry> LeftOut;   // sorted by name
  std::size_t LeftOver = 0;            // pictures past the 80th
  bool HasMenu = false, HasDoc = false;
};

// Scans the folder; false with the reason when it cannot be listed. An entry
// that cannot be read, looked at or named is left out, and the scan goes on.
bool ScanFolder(const std::string& folder, FolderScan& scan, std::string& reason);
// The list file's bytes: a comment, the marker, one line per item, CR LF.
std::string ListFileBytes(const FolderScan& scan);
// Cuts Shift-JIS text to at most `limit` bytes without splitting a
// double-byte character; line-breaking and tab bytes become blanks.
std::string CutTitle(std::string_view sjis, std::size_t limit);
