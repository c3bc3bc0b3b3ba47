// The list file reader: one pass over the lines, filling the Catalogue.
#include "catalogue/catalogue.h"

#include <string>

#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "machine/text_file.h"

namespace {

constexpr char Tab = '\t';
// A "#" line anywhere changes the catalogue, so the list file is read to its
// end; no list file of pictures comes near 16 MiB, and reading stops there.
constexpr TextLimits ListLimits{16u << 20, 16u << 20};

// The name is the text before the first TAB; the run of TABs after it
// separates; the title is the rest of the line, later TABs included.
void StoreEntry(int index, std::string_view line) {
  std::size_t tab = line.find(Tab);
  if (tab == std::string_view::npos) {
    ItemNames[index].Assign(line);
    ItemTitles[index].Clear();
    return;
  }
  std::size_t title = line.find_first_not_of(Tab, tab);
  ItemNames[index].Assign(line.substr(0, tab));
  ItemTitles[index].Assign(title == std::string_view::npos ? std::string_view()
                                                           : line.substr(title));
}

// One line by its first byte. Entries past the table's end are counted as
// dropped and change nothing, not even the handler count.
void TakeLine(std::string_view line, int& entries, int& dropped) {
  if (line.empty() || line[0] == ';') return;
  if (line[0] == '#') {
    FirstMenuItem = static_cast<std::int16_t>(entries);
    return;
  }
  if (entries == CatalogueSize) {
    ++dropped;
    return;
  }
  if (line[0] == '.') ++HandlerCount;
  StoreEntry(entries++, line);
}

void WarnCut(std::string_view path) {
  Machine().TheHost->WriteStderr(SjisToUtf8(path) + ": only the first " + std::to_string(ListLimits.FileBytes >> 20) +
                                 " MiB read; the rest was ignored\n");
}

void WarnDropped(std::string_view path, int dropped) {
  std::string warning = SjisToUtf8(path) + ": " + std::to_string(dropped) +
                        (dropped == 1 ? " entry" : " entries") + " past the " +
                        std::to_string(CatalogueSize) + "th ignored\n";
  Machine().TheHost->WriteStderr(warning);
}

}  // namespace

void ParseListFile(std::string_view path) {
  ClearCatalogue();
  TextFile file;
  std::uint16_t error = TextOpen(file, path, ListLimits);
  if (error != DosOk) IoErrorStop(error, SiteListOpen, path);
  int entries = 0, dropped = 0;
  for (;;) {
    bool atEnd = false;
    ShortString<80> line;
    if ((error = TextAtEnd(file, atEnd)) != DosOk) IoErrorStop(error, SiteListRead, path);
    if (atEnd) break;
    if ((error = TextReadLine(file, line)) != DosOk) IoErrorStop(error, SiteListRead, path);
    TakeLine(line.View(), entries, dropped);
  }
  bool cut = TextLeftUnread(file);
  if ((error = TextClose(file)) != DosOk) IoErrorStop(error, SiteListClose, path);
  LastItem = static_cast<std::int16_t>(entries - 1);
  if (cut) WarnCut(path);
  if (dropped > 0) WarnDropped(path, dropped);
}
