/*
 * Works out which files a collection uses by running the program's own list parser and file search
 * on a freshly reset machine. ReadCollectionContents takes the title from the raw bytes, then lets
 * ParseListFile fill the global item tables. NamesLookedUp turns those tables into candidate
 * names, and AddFound keeps the ones that exist. The order matters, since the names depend on
 * ListPath and on the parsed tables.
 */
#include "web/collection_files.h"

#include <algorithm>

#include "base/data_area.h"
#include "catalogue/catalogue.h"
#include "host/posix/safe_file.h"
#include "host/tool/tool_host.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"

namespace {

constexpr std::size_t MaxListBytes = 16u << 20;  // as the list reader reads
constexpr int ItemsPerMenuPage = 20;
constexpr std::string_view FileMarker = "PXAVU ";
constexpr std::string_view Blanks = " \t\r";

// Every name the program may look up for the catalogue now read, in the
// order it would: the handlers' and items' files, the opening pictures with
// their logos, the shared pictures, the help and one cached page a menu page.
std::vector<std::string> NamesLookedUp() {
  std::vector<std::string> names = {"menu.pi", "doc.pi", "pxa.hlp"};
  auto add = [&](std::initializer_list<std::string_view> parts) { names.emplace_back(Join(parts).View()); };
  // The item tables hold the handlers first, then the opening pictures, then the menu items from
  // FirstMenuItem to LastItem.
  for (int i = HandlerCount; i < FirstMenuItem; ++i) {
    add({ItemNames[i].View(), ".pi"});
    if (!ItemTitles[i].Empty()) add({ItemTitles[i].View(), ".pi"});
  }
  for (int i = FirstMenuItem; i <= LastItem; ++i) {
    add({ItemNames[i].View(), ".pi"});
    add({ItemNames[i].View(), ".doc"});
    for (int handler = 0; handler < HandlerCount; ++handler) add({ItemNames[i].View(), ItemNames[handler].View()});
  }
  // With 21 items the difference is 20, so pages 0 and 1 are looked up. An empty menu still gives
  // page 0.
  int lastPage = std::max(LastItem - FirstMenuItem, 0) / ItemsPerMenuPage;
  for (int page = 0; page <= lastPage; ++page) {
    char digit = static_cast<char>('0' + page);
    add({ListPath.View(), std::string_view(&digit, 1), ".pi"});
  }
  return names;
}

void AddFound(ToolHost& host, std::string_view dosName, std::vector<std::string>& files) {
  String255 found = FindFile(dosName, "");
  if (found.Empty()) return;
  std::string path = host.HostPath(found.View());
  // Several items may lead to one file, which is listed once, at its first place.
  if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
}

}  // namespace

bool ReadCollectionContents(const std::string& listName, const std::string& folderName,
                            CollectionContents& contents, std::string& reason) {
  std::string bytes;
  if (int error = ReadRegularFile(listName, MaxListBytes, bytes); error != 0) {
    reason = "cannot read " + listName;
    return false;
  }
  contents.Title = CollectionTitle(bytes, folderName);
  // Static, because the machine still refers to the host after this function returns.
  static ToolHost host;
  host.UseExactNames(false);  // the program's own lookup, case-insensitive
  MachineReset(&host);
  ResetDataArea();
  std::string dosList = Utf8ToSjis(listName);
  ListPath.Assign(dosList);
  try {
    ParseListFile(dosList);
  } catch (const ProgramExit&) {
    // The parser ends the program by throwing ProgramExit; caught here, it becomes an ordinary
    // failure for the caller.
    reason = "cannot read " + listName;
    return false;
  }
  contents.Files.clear();
  // Added before all others, which puts the list file first in Files.
  AddFound(host, dosList, contents.Files);
  for (const std::string& name : NamesLookedUp()) AddFound(host, name, contents.Files);
  return true;
}

std::string CollectionTitle(const std::string& listBytes, const std::string& folderName) {
  std::size_t start = 0;
  while (start < listBytes.size()) {
    std::size_t end = listBytes.find('\n', start);
    if (end == std::string::npos) end = listBytes.size();
    std::string_view line(listBytes.data() + start, end - start);
    // Steps over the new line; after a last line without one, start passes the size and the loop
    // ends.
    start = end + 1;
    if (line.empty() || line[0] != ';') continue;
    line.remove_prefix(1);
    if (line.substr(0, FileMarker.size()) == FileMarker) continue;
    std::size_t first = line.find_first_not_of(Blanks);
    if (first == std::string_view::npos) continue;
    // Blanks include the carriage return of DOS line ends. ";  My set " with a carriage return
    // gives first 2 and last 7, so six characters, "My set".
    line = line.substr(first, line.find_last_not_of(Blanks) - first + 1);
    return SjisToUtf8(line);
  }
  return folderName;
}
