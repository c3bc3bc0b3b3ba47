// pitool check LIST | CONTAINER: the collection doctor. Reads the list as
// pxavu reads it, from the same place (the list file's folder, or inside
// the archive or disk image), finds every entry's files as pxavu finds them
// and says how each was found, what is missing, which pictures do not
// decode and what the list format cuts.
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "base/data_area.h"
#include "catalogue/catalogue.h"
#include "host/container/container_volume.h"
#include "host/posix/collection_open.h"
#include "host/tool/tool_host.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "pitool_check_list.h"
#include "pitool_check_report.h"
#include "pitool_session.h"

namespace {

constexpr std::size_t ListLimit = 16u << 20;  // as pxavu reads a list file

// Files found as pxavu finds them; what the host has to say goes into the
// report, not onto standard error.
class CheckHost : public ToolHost {
 public:
  CheckHost() { UseExactNames(false); }
  bool WriteStdout(std::string_view) override { return true; }
  void WriteStderr(std::string_view text) override { Said.append(text); }
  std::string Said;
};

CheckHost* Checked = nullptr;

bool DiscardGroup(CodecWorkArea& area, void*) {
  area.LinesLeft = static_cast<std::uint16_t>(area.LinesLeft > 4 ? area.LinesLeft - 4 : 0);
  return area.LinesLeft == 0;
}

// A path without its last extension, "/" between its components.
std::string Stem(std::string path) {
  for (char& c : path) c = c == '\\' ? '/' : c;
  std::size_t dot = path.rfind('.');
  return dot == std::string::npos || path.find('/', dot) != std::string::npos ? path : path.substr(0, dot);
}

// A name found by case differs from the list in more than the case of the
// extension pxavu appends (".pi", ".doc").
std::string CaseText(const String255& found) {
  std::string host = Checked->HostPath(found.View());
  if (Stem(host) == Stem(SjisToUtf8(found.View()))) return "found as written";
  return "found by case as " + host;
}

std::string HowText(const std::string& name, const String255& found) {
  std::string how;
  switch (Checked->HowFound(found.View())) {
    case NameMatch::AsWritten: how = "found as written"; break;
    case NameMatch::ByCase: how = CaseText(found); break;
    case NameMatch::RawBytes: how = "found as raw Shift-JIS bytes"; break;
    case NameMatch::Normalised: how = "found by Unicode normalisation"; break;
    case NameMatch::InContainer: how = "found inside the container"; break;
    case NameMatch::Missing: how = "missing"; break;
  }
  if (found.View() != name) how += ", along PXAPATH: " + Visible(found.View());
  return how;
}

// Looks the file up along PXAPATH; reports it, and returns where it is.
String255 Look(EntryReport& entry, const std::string& name, const std::string& role) {
  String255 found = FindFile(name, SearchPath.View());
  entry.Files.push_back({name, found.Empty() ? "missing" : HowText(name, found), role});
  return found;
}

// Why a found file cannot serve: it does not open, or a picture does not decode.
std::string FileProblem(const String255& found, bool picture) {
  Checked->Said.clear();
  std::uint16_t handle = 0;
  if (std::uint16_t error = DosOpen(found.View(), 0, handle)) {
    std::string said = Checked->Said.substr(0, Checked->Said.find(';'));
    return said.empty() ? "cannot be opened (DOS error " + std::to_string(error) + ")" : said.substr(7);
  }
  DosClose(handle);
  if (!picture) return {};
  std::int16_t result = PiDecode(found.View(), WorkBufferSegment, PitoolWorkParagraphs, 0, 0, 100, 0,
                                 PiOutput{DiscardGroup, nullptr});
  return result == 0 ? std::string() : "does not decode: " + ResultText(result, Checked->HostPath(found.View()));
}

void NoteProblem(EntryReport& entry, const std::string& name, const String255& found, bool picture) {
  if (found.Empty()) return;
  if (std::string problem = FileProblem(found, picture); !problem.empty()) {
    entry.Problems.push_back(Visible(name) + " " + problem);
  }
}

void CheckPicture(EntryReport& entry, const std::string& name, const std::string& role) {
  String255 found = Look(entry, name, role);
  if (found.Empty()) entry.Problems.push_back(Visible(name) + " is missing");
  NoteProblem(entry, name, found, true);
}

EntryReport CheckItem(int index) {
  EntryReport entry;
  std::string name(ItemNames[index].View());
  entry.Kind = "item";
  String255 picture = Look(entry, name + ".pi", "picture");
  String255 document = FindFile(name + ".doc", SearchPath.View());
  if (!document.Empty() || picture.Empty()) Look(entry, name + ".doc", "document");
  NoteProblem(entry, name + ".pi", picture, true);
  NoteProblem(entry, name + ".doc", document, false);
  bool handled = false;
  for (std::int16_t h = 0; h < HandlerCount; ++h) {
    std::string file = name + std::string(ItemNames[h].View());
    if (FindFile(file, SearchPath.View()).Empty()) continue;
    handled = true;
    Look(entry, file, "for " + SjisToUtf8(ItemTitles[h].View()));
  }
  // An item of handled files alone opens them; one with nothing is lost.
  if (picture.Empty() && document.Empty() && !handled) {
    entry.Problems.push_back("neither " + Visible(name) + ".pi nor " + Visible(name) +
                             ".doc nor a file for a handler is there");
  }
  return entry;
}

EntryReport CheckEntry(int index) {
  EntryReport entry;
  if (index < HandlerCount) {
    entry.Kind = "handler";
  } else if (index < FirstMenuItem) {
    entry.Kind = "opening";
    CheckPicture(entry, std::string(ItemNames[index].View()) + ".pi", "picture");
    if (!ItemTitles[index].Empty()) CheckPicture(entry, std::string(ItemTitles[index].View()) + ".pi", "drawn over it");
  } else {
    entry = CheckItem(index);
  }
  entry.Name = ItemNames[index].View();
  entry.Title = ItemTitles[index].View();
  return entry;
}

// What the reading of the entry's line cuts.
void NoteCuts(EntryReport& entry, const ListEntryLine& line) {
  if (line.Bytes > 80) {
    entry.Notes.push_back("line " + std::to_string(line.Number) + " has " + std::to_string(line.Bytes) +
                          " bytes; pxavu reads its first 80");
  }
  if (line.Name.size() > entry.Name.size()) {
    entry.Notes.push_back("the name " + Visible(line.Name) + " is cut to its first 12 bytes");
  }
  if (line.Title.size() > entry.Title.size()) {
    entry.Notes.push_back("the title is cut to " + std::to_string(entry.Title.size()) + " bytes");
  }
}

// The list file's bytes through the host, as far as pxavu reads them.
std::string ListBytes(const String255& list) {
  std::string bytes;
  std::uint16_t handle = 0;
  if (DosOpen(list.View(), 0, handle) != DosOk) return bytes;
  char block[4096];
  std::uint16_t done = 0;
  while (bytes.size() < ListLimit && DosRead(handle, block, sizeof block, done) == DosOk && done > 0) {
    bytes.append(block, done);
  }
  DosClose(handle);
  return bytes;
}

std::vector<EntryReport> CheckEntries(const ListScan& scan) {
  std::vector<EntryReport> entries;
  for (int index = 0; index <= LastItem; ++index) {
    entries.push_back(CheckEntry(index));
    entries.back().Number = index + 1;
    if (static_cast<std::size_t>(index) < scan.Entries.size()) NoteCuts(entries.back(), scan.Entries[index]);
  }
  for (std::size_t k = CatalogueSize; k < scan.Entries.size(); ++k) {
    EntryReport entry;
    entry.Number = static_cast<int>(k + 1);
    entry.Kind = "ignored";
    entry.Name = scan.Entries[k].Name.substr(0, 12);
    entry.Problems.push_back("past the " + std::to_string(CatalogueSize) + "th entry: pxavu ignores it");
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string Counted(int count, const std::string& what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

std::string Heading(const std::string& argument, const OpenedCollection& opened, const String255& list) {
  std::string heading = Visible(list.View());
  if (opened.Mount.Volume) heading += " in " + argument + " (" + opened.Mount.Volume->Content().Kind() + ")";
  heading += ": " + Counted(HandlerCount, "handler") + ", " +
             Counted(FirstMenuItem - HandlerCount, "opening picture") + ", " +
             Counted(LastItem + 1 - FirstMenuItem, "menu item");
  for (const std::string& note : opened.Notes) heading += "\nnote: " + note;
  return heading;
}

// The list file as pxavu is given it: inside the container, or by its name
// in its own folder, which becomes the current folder.
bool ListToCheck(const std::string& argument, const OpenedCollection& opened, std::string& listName,
                 std::string& reason) {
  if (opened.Mount.Volume) {
    listName = opened.ListName;
    return true;
  }
  std::filesystem::path path(argument);
  if (path.has_parent_path() && chdir(path.parent_path().c_str()) != 0) {
    reason = "its folder cannot be entered";
    return false;
  }
  std::string name = path.filename().string();
  listName = Utf8ToSjis(name);
  if (SjisToUtf8(listName) == name) return true;
  reason = "the name has characters with no Shift-JIS form";
  return false;
}

int CheckCollection(const std::string& argument, const std::string& choice) {
  OpenedCollection opened;
  std::string message, listName;
  if (int code = OpenCollection(argument, choice, opened, message)) {
    WriteMessageLine("pitool: " + message);
    return code == 2 ? ExitUsage : ExitBadInput;
  }
  CheckHost host;
  Checked = &host;
  host.Mount(CollectionMount{opened.Mount.Volume, opened.Mount.Folder, ""});
  if (!ListToCheck(argument, opened, listName, message)) return Refuse(argument, message);
  StartToolMachine(PitoolWorkParagraphs, &host);
  ResetDataArea();
  SearchPath.Assign(EnvValue("pxapath").View());
  String255 list = FindFile(listName, SearchPath.View());
  if (list.Empty()) return Refuse(argument, "the list file " + Visible(listName) + " is not there");
  ListPath.Assign(list.View());
  try {
    ParseListFile(list.View());
  } catch (const ProgramExit&) {
    return Refuse(argument, "the list file cannot be read");
  }
  ListScan scan = ScanListFile(ListBytes(list));
  std::vector<EntryReport> entries = CheckEntries(scan);
  if (scan.LineFeedsAlone) {
    EntryReport lineEnds{0, "list", std::string(list.View()), "", {}, {}, {}};
    lineEnds.Problems.push_back("its lines end in LF alone, and only a CR ends a line: pxavu reads it as one line");
    entries.insert(entries.begin(), std::move(lineEnds));
  }
  PrintCheckReport(std::cout, Heading(argument, opened, list), entries);
  std::cout.flush();
  for (const EntryReport& entry : entries) {
    if (!entry.Problems.empty()) return ExitBadInput;
  }
  return ExitOk;
}

}  // namespace

int RunCheck(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  std::string choice;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--list" && i + 1 < args.size()) {
      choice = args[++i];
    } else {
      words.push_back(args[i]);
    }
  }
  if (words.size() != 1) return UsageError("check takes LIST or CONTAINER [--list NAME]");
  return CheckCollection(words[0], choice);
}
