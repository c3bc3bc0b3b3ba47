// The raw lines of a list file for pitool check.
#include "pitool_check_list.h"

#include "host/posix/terminal_text.h"
#include "machine/sjis.h"

namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Name is what comes before the first tab and Title what follows the run of tabs: "A.PI", two
// tabs, "Cat" gives "A.PI" and "Cat". Without a tab the whole line is the name.
void TakeLine(std::string_view line, int number, ListScan& scan) {
  if (line.empty() || line[0] == ';' || line[0] == '#') return;
  ListEntryLine entry;
  entry.Number = number;
  entry.Bytes = line.size();
  std::size_t tab = line.find('\t');
  entry.Name = std::string(line.substr(0, tab));
  if (tab != std::string_view::npos) {
    std::size_t title = line.find_first_not_of('\t', tab);
    if (title != std::string_view::npos) entry.Title = std::string(line.substr(title));
  }
  scan.Entries.push_back(std::move(entry));
}

}  // namespace

ListScan ScanListFile(std::string_view bytes) {
  ListScan scan;
  // Cut first, so bytes after 1Ah count neither as lines nor towards LineFeedsAlone.
  std::size_t end = bytes.find('\x1a');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  scan.LineFeedsAlone = bytes.find('\n') != std::string_view::npos && bytes.find('\r') == std::string_view::npos;
  int number = 1;
  while (!bytes.empty()) {
    std::size_t cr = bytes.find('\r');
    // The number also rises for blank and comment lines, so it stays the line's place in the file.
    TakeLine(bytes.substr(0, cr), number++, scan);
    if (cr == std::string_view::npos) break;
    bytes.remove_prefix(cr + 1);
    if (!bytes.empty() && bytes[0] == '\n') bytes.remove_prefix(1);
  }
  return scan;
}

std::string Visible(std::string_view sjis) { return VisibleInLine(SjisToUtf8(sjis)); }

std::size_t VisibleWidth(std::string_view sjis) {
  std::size_t width = 0;
  // A control byte is shown as two characters. The second byte of a Shift-JIS pair is never in the
  // control range, so a pair counts as two columns.
  for (unsigned char byte : sjis) width += IsControl(byte) ? 2 : 1;
  return width;
}
