// Scanning a folder for the pictures of a catalogue.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "machine/sjis.h"
#include "pi/pi_format.h"
#include "pitool_catalogue.h"
#include "pitool_files.h"
#include "pitool_session.h"

namespace {

constexpr std::size_t MaxNameBytes = 12;
constexpr std::size_t MaxTitleBytes = 50;

// The comment of a Pi file as written: up to its 1Ah, empty when none.
std::string CommentOf(const std::string& bytes, const PiHeader& header) {
  if (header.CommentStart + header.CommentLength > bytes.size()) return {};
  return bytes.substr(header.CommentStart, header.CommentLength);
}

// True when a list line can carry the item name (Shift-JIS) and the viewer
// finds name + ".pi" by it: 1 to 12 bytes, not read as a comment, marker or
// handler line by its first byte, and no byte that ends the line, splits it
// into fields, ends the file or separates directories.
bool ListCanName(std::string_view name) {
  if (name.empty() || name.size() > MaxNameBytes) return false;
  if (name[0] == ';' || name[0] == '#' || name[0] == '.') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto byte = static_cast<std::uint8_t>(name[i]);
    if (IsSjisLeadByte(byte) && i + 1 < name.size()) {
      ++i;  // a trail byte 5Ch is no separator
    } else if (byte == '\t' || byte == '\r' || byte == 0x1A || byte == '\\') {
      return false;
    }
  }
  return true;
}

// Why a ".pi" entry cannot be looked at as a file; "" when it is a regular
// file (after following links).
std::string EntryProblem(const std::string& path) {
  std::string problem = InputProblem(path);
  if (problem.empty()) return problem;
  return problem.starts_with("is ") ? "it " + problem : "it cannot be looked at: " + problem;
}

bool HasControlByte(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x20 || c == 0x7F; });
}

// Adds one ".pi" entry of the folder to the scan.
void Consider(const std::filesystem::path& path, FolderScan& scan) {
  std::string hostName = path.filename().string();
  std::string stem = path.stem().string();
  auto leaveOut = [&](std::string reason) { scan.LeftOut.push_back({hostName, std::move(reason)}); };
  std::string problem = EntryProblem(path.string());
  bool isFile = problem.empty();
  if (AsciiLower(hostName) == "menu.pi") { scan.HasMenu = isFile; return; }
  if (AsciiLower(hostName) == "doc.pi") { scan.HasDoc = isFile; return; }
  if (!isFile) return leaveOut(problem);
  std::string bytes;
  if (int error = ReadStart(path.string(), PitoolFirstRead, bytes))
    return leaveOut("it cannot be read: " + ErrnoText(error));
  PiHeader header;
  std::int16_t result = PiReadHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header);
  if (result != PiOk)
    return leaveOut("it is not a picture PXAVU can show: " + ResultText(result, path.string()));
  std::string comment = CommentOf(bytes, header);
  if (comment == "PXA INDEX") return;  // a cached menu page
  if (std::string problem = ListNameProblem(stem); !problem.empty()) return leaveOut(problem);
  std::string name = Utf8ToSjis(stem);
  std::string title = CutTitle(comment, MaxTitleBytes);
  if (title.find_first_not_of(' ') == std::string::npos) title = CutTitle(Utf8ToSjis(hostName), MaxTitleBytes);
  scan.Items.push_back({hostName, name, title});
}

}  // namespace

std::string ListNameProblem(const std::string& stem) {
  std::string sjis = Utf8ToSjis(stem);
  if (SjisToUtf8(sjis) != stem) return "its name has characters with no Shift-JIS form";
  if (!ListCanName(sjis)) {
    return "a list line cannot hold its name (longer than 12 bytes, starting with ; # or ., or with a tab, CR,"
           " 1Ah or \\)";
  }
  if (HasControlByte(sjis)) return "its name holds control bytes";
  return {};
}

bool HasPiExtension(const std::filesystem::path& path) { return AsciiLower(path.extension().string()) == ".pi"; }

bool ReadPiComment(const std::string& path, std::string& comment) {
  std::string bytes;
  PiHeader header;
  if (!InputProblem(path).empty() || ReadStart(path, PitoolFirstRead, bytes) != 0 ||
      PiReadHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header) != PiOk)
    return false;
  comment = CommentOf(bytes, header);
  return true;
}

std::string CutTitle(std::string_view sjis, std::size_t limit) {
  std::string title;
  for (std::size_t i = 0; i < sjis.size();) {
    auto byte = static_cast<std::uint8_t>(sjis[i]);
    std::size_t width = IsSjisLeadByte(byte) && i + 1 < sjis.size() ? 2 : 1;
    if (title.size() + width > limit) break;
    if (width == 1 && (byte < 0x20 || byte == 0x7F)) {
      title += ' ';
    } else {
      title.append(sjis.substr(i, width));
    }
    i += width;
  }
  return title;
}

bool ScanFolder(const std::string& folder, FolderScan& scan, std::string& reason) {
  scan = FolderScan{};
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error), end;
  for (; !error && entries != end; entries.increment(error)) {
    if (HasPiExtension(entries->path())) Consider(entries->path(), scan);
  }
  if (error) {
    reason = "cannot be listed: " + ErrnoText(error.value());
    return false;
  }
  std::sort(scan.Items.begin(), scan.Items.end(), [](const CatalogueEntry& a, const CatalogueEntry& b) {
    std::string la = AsciiLower(a.HostName), lb = AsciiLower(b.HostName);
    return la != lb ? la < lb : a.HostName < b.HostName;
  });
  std::sort(scan.LeftOut.begin(), scan.LeftOut.end(),
            [](const LeftOutEntry& a, const LeftOutEntry& b) { return a.HostName < b.HostName; });
  return true;
}

std::string ListFileBytes(std::span<const CatalogueEntry> items) {
  std::string bytes = std::string(ListFileMark) + "\r\n#\r\n";
  for (const CatalogueEntry& item : items) bytes += item.Name + "\t" + item.Title + "\r\n";
  return bytes;
}
