// pitool catalogue: a list file for a folder of Pi pictures.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The items a list file holds: a folder of more pictures gets more list files.
inline constexpr std::size_t ListFileItems = 80;
// The first line of every list file catalogue writes.
inline constexpr std::string_view ListFileMark = ";PXAVU list file made by pitool catalogue";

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
  bool HasMenu = false, HasDoc = false;
};

// Scans the folder; false with the reason when it cannot be listed. An entry
// that cannot be read, looked at or named is left out, and the scan goes on.
bool ScanFolder(const std::string& folder, FolderScan& scan, std::string& reason);
// Why a list line cannot name the picture whose file name without ".pi"
// (UTF-8) is stem, for the viewer to find it by that name; "" when it can.
std::string ListNameProblem(const std::string& stem);
// A ".pi" name, in any case.
bool HasPiExtension(const std::filesystem::path& path);
// The comment of the Pi picture at path (Shift-JIS); false when it is no
// Pi picture that can be read.
bool ReadPiComment(const std::string& path, std::string& comment);
// A list file's bytes: a comment, the marker, one line per item, CR LF.
std::string ListFileBytes(std::span<const CatalogueEntry> items);
// Cuts Shift-JIS text to at most `limit` bytes without splitting a
// double-byte character; line-breaking and tab bytes become blanks.
std::string CutTitle(std::string_view sjis, std::size_t limit);
