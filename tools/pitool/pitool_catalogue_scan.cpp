// Scanning a folder for the pictures of a catalogue.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "machine/sjis.h"
#include "pi/pi_format.h"
#include "pitool_catalogue.h"

namespace {

constexpr std::size_t MaxItems = 80;     // the catalogue's entries
constexpr std::size_t MaxNameBytes = 12;
constexpr std::size_t MaxTitleBytes = 50;
constexpr std::size_t HeaderBytes = 4096;  // enough for any comment we take a title from

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool HasPiExtension(const std::filesystem::path& path) { return Lower(path.extension().string()) == ".pi"; }

std::vector<std::uint8_t> FirstBytes(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes(HeaderBytes);
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// The comment of a Pi file as written: up to its 1Ah, empty when none.
std::string CommentOf(const std::vector<std::uint8_t>& bytes, const PiHeader& header) {
  if (header.CommentStart + header.CommentLength > bytes.size()) return {};
  return std::string(reinterpret_cast<const char*>(bytes.data()) + header.CommentStart, header.CommentLength);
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

// Adds one ".pi" file of the folder to the scan.
void Consider(const std::filesystem::path& path, FolderScan& scan) {
  std::string hostName = path.filename().string();
  std::string stem = path.stem().string();
  if (Lower(hostName) == "menu.pi") { scan.HasMenu = true; return; }
  if (Lower(hostName) == "doc.pi") { scan.HasDoc = true; return; }
  std::vector<std::uint8_t> bytes = FirstBytes(path);
  PiHeader header;
  std::int16_t result = PiReadHeader(bytes.data(), bytes.size(), header);
  if (result != PiOk && result != PiHeaderTooLong) {
    scan.Unusable.push_back(hostName);
    return;
  }
  std::string comment = result == PiOk ? CommentOf(bytes, header) : std::string();
  if (comment == "PXA INDEX") return;  // a cached menu page
  std::string name = Utf8ToSjis(stem);
  if (SjisToUtf8(name) != stem || !ListCanName(name)) {
    scan.Unnamable.push_back(hostName);
    return;
  }
  std::string title = CutTitle(comment, MaxTitleBytes);
  if (title.find_first_not_of(' ') == std::string::npos) title = CutTitle(Utf8ToSjis(hostName), MaxTitleBytes);
  scan.Items.push_back({hostName, name, title});
}

}  // namespace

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

FolderScan ScanFolder(const std::string& folder) {
  FolderScan scan;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && HasPiExtension(entry.path())) Consider(entry.path(), scan);
  }
  std::sort(scan.Items.begin(), scan.Items.end(), [](const CatalogueEntry& a, const CatalogueEntry& b) {
    std::string la = Lower(a.HostName), lb = Lower(b.HostName);
    return la != lb ? la < lb : a.HostName < b.HostName;
  });
  std::sort(scan.Unnamable.begin(), scan.Unnamable.end());
  std::sort(scan.Unusable.begin(), scan.Unusable.end());
  if (scan.Items.size() > MaxItems) {
    scan.LeftOver = scan.Items.size() - MaxItems;
    scan.Items.resize(MaxItems);
  }
  return scan;
}

std::string ListFileBytes(const FolderScan& scan) {
  std::string bytes = ";PXAVU list file made by pitool catalogue\r\n#\r\n";
  for (const CatalogueEntry& item : scan.Items) bytes += item.Name + "\t" + item.Title + "\r\n";
  return bytes;
}
