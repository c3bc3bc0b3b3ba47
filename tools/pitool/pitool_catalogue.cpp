// pitool catalogue DIR [--import] [--output FILE] [--force]: writes a list
// file naming every Pi picture of DIR, and a default menu background and
// document placeholder where DIR has none; with --import the folder's other
// pictures first become Pi pictures. A folder of more than 80 pictures gets
// a list file for every 80 (pxavu.lst, pxavu2.lst, ...). Standard output
// names the list files written and how to show them; every entry left out
// is named on standard error with its reason.
#include "pitool_catalogue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "art/menu_art.h"
#include "pitool_files.h"
#include "pitool_module.h"
#include "pitool_save.h"
#include "pitool_session.h"

namespace {

struct CatalogueOptions {
  std::string Folder, Output;
  bool Force = false, Import = false, MemoryGiven = false;
  std::uint64_t MaxMemory = DefaultMaxMemory;
};

std::string InFolder(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

bool ParseOptions(const std::vector<std::string>& args, CatalogueOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--force") {
      options.Force = true;
    } else if (args[i] == "--import") {
      options.Import = true;
    } else if (args[i] == "--output") {
      if (++i == args.size()) return error = "--output needs a file name", false;
      options.Output = args[i];
    } else if (args[i] == "--max-memory") {
      if (++i == args.size() || !ParseMemorySize(args[i], options.MaxMemory))
        return error = std::string(MaxMemoryUsage), false;
      options.MemoryGiven = true;
    } else if (args[i].starts_with("--")) {
      return error = "catalogue has no option '" + args[i] + "'", false;
    } else if (options.Folder.empty()) {
      options.Folder = args[i];
    } else {
      return error = "catalogue takes one folder", false;
    }
  }
  if (options.Folder.empty())
    return error = "catalogue takes DIR [--import [--max-memory SIZE]] [--output FILE] [--force]", false;
  if (options.MemoryGiven && !options.Import) return error = "--max-memory goes with --import", false;
  if (options.Output.empty()) options.Output = InFolder(options.Folder, "pxavu.lst");
  return true;
}

// Something of that name is there, a link to nothing included.
bool NameTaken(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

void ReportLeftOut(const CatalogueOptions& options, const FolderScan& scan) {
  for (const LeftOutEntry& entry : scan.LeftOut)
    WriteMessageLine("pitool: " + InFolder(options.Folder, entry.HostName) + ": left out: " + entry.Reason);
}

// The name of the list file `index` (from 0): the output's own name, then
// the same name with 2, 3, ... before its extension (pxavu2.lst).
std::string ListFileName(const std::string& output, std::size_t index) {
  if (index == 0) return output;
  std::filesystem::path path(output);
  std::string name = path.stem().string() + std::to_string(index + 1) + path.extension().string();
  return (path.parent_path() / name).string();
}

// The list files a folder of `items` pictures needs: one for every 80, and
// one for an empty folder.
std::size_t ListFilesFor(std::size_t items) {
  return std::max<std::size_t>(1, (items + ListFileItems - 1) / ListFileItems);
}

// Saves a drawing as a Pi picture; false after reporting why it failed.
bool SaveDrawing(const Canvas& canvas, const std::string& path, std::string_view comment) {
  PiPictureToSave save;
  save.Width = static_cast<std::uint16_t>(canvas.Width);
  save.Height = static_cast<std::uint16_t>(canvas.Height);
  save.Palette = canvas.Palette;
  save.Comment = comment;
  save.Source = PiLineSource{[](std::uint16_t line, std::uint8_t* colours, void* context) {
                               const Canvas& picture = *static_cast<const Canvas*>(context);
                               auto row = picture.Pixels.begin() + static_cast<std::ptrdiff_t>(line) * picture.Width;
                               std::copy_n(row, picture.Width, colours);
                             },
                             const_cast<Canvas*>(&canvas)};
  std::string reason;
  if (SavePi(path, save, reason) == 0) return true;
  Refuse(path, reason);
  return false;
}

// menu.pi and doc.pi in the folder's own drawing where it has none.
bool WriteDefaults(const CatalogueOptions& options, const FolderScan& scan) {
  std::string folderName = std::filesystem::absolute(options.Folder).lexically_normal().filename().string();
  if (folderName.empty()) folderName = std::filesystem::absolute(options.Folder).parent_path().filename().string();
  if (!scan.HasMenu && !SaveDrawing(DrawMenuBackground(folderName, "pitool catalogue"),
                                    InFolder(options.Folder, "menu.pi"), "PXAVU menu"))
    return false;
  return scan.HasDoc ||
         SaveDrawing(DrawDocumentPlaceholder(), InFolder(options.Folder, "doc.pi"), "PXAVU document");
}

// The cached menu pages of an earlier list file of that name would show the
// old pages: removes those the viewer made (comment "PXA INDEX").
void RemoveCachedPages(const std::string& list) {
  static constexpr std::string_view IndexStart("PiPXA INDEX\x1a", 12);
  for (char digit = '0'; digit <= '9'; ++digit) {
    std::string page = list + digit + ".pi", start;
    if (ReadStart(page, IndexStart.size(), start) != 0 || start != IndexStart) continue;
    if (unlink(page.c_str()) == 0) WriteMessageLine("pitool: " + page + ": cached menu page removed");
  }
}

// The first line of a list file is catalogue's own.
bool MadeByCatalogue(const std::string& list) {
  std::string start;
  return ReadStart(list, ListFileMark.size(), start) == 0 && start == ListFileMark;
}

// Refuses when one of the list files to be written is there and --force
// was not given.
bool ListFilesFree(const CatalogueOptions& options, std::size_t lists) {
  for (std::size_t i = 0; i < lists; ++i) {
    std::string list = ListFileName(options.Output, i);
    if (!options.Force && NameTaken(list)) {
      Refuse(list, "already exists (use --force to replace it)");
      return false;
    }
  }
  return true;
}

// Removes the list files an earlier catalogue of more pictures wrote past
// the last one needed now, with their cached pages: they would show
// pictures twice.
void RemoveListsPast(const std::string& output, std::size_t lists) {
  for (std::size_t i = lists;; ++i) {
    std::string list = ListFileName(output, i);
    if (!MadeByCatalogue(list) || unlink(list.c_str()) != 0) return;
    WriteMessageLine("pitool: " + list + ": removed, an earlier catalogue's list file no longer needed");
    RemoveCachedPages(list);
  }
}

// Writes the folder's pictures into list files of 80 each; false after
// reporting why one could not be written.
bool WriteListFiles(const CatalogueOptions& options, const FolderScan& scan, std::size_t lists) {
  std::span<const CatalogueEntry> items(scan.Items);
  for (std::size_t i = 0; i < lists; ++i) {
    std::string list = ListFileName(options.Output, i), reason;
    std::size_t first = i * ListFileItems,
                count = std::min(ListFileItems, items.size() - std::min(first, items.size()));
    if (!WriteWholeFile(list, ListFileBytes(items.subspan(first, count)), reason)) {
      Refuse(list, reason);
      return false;
    }
    RemoveCachedPages(list);
    WriteOutputLine(list + ": " + CountOf(count, "picture"));
  }
  return true;
}

// The closing hint: how to show the list files written.
void ShowHint(const CatalogueOptions& options, std::size_t lists) {
  std::string hint = "show them with: cd " + options.Folder + " && pxavu " +
                     std::filesystem::path(options.Output).filename().string();
  for (std::size_t i = 1; i < lists; ++i)
    hint += (i == 1 ? " (and likewise " : ", ") +
            std::filesystem::path(ListFileName(options.Output, i)).filename().string();
  WriteOutputLine(lists > 1 ? hint + ")" : hint);
}

}  // namespace

int RunCatalogue(const std::vector<std::string>& args) {
  CatalogueOptions options;
  std::string reason;
  if (!ParseOptions(args, options, reason)) return UsageError(reason);
  struct stat folder;
  if (stat(options.Folder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
    return Refuse(options.Folder, "not a folder");
  if (NameTaken(options.Output) && !options.Force)
    return Refuse(options.Output, "already exists (use --force to replace it)");
  int imported = options.Import ? ImportFolder({options.Folder, options.MaxMemory}) : ExitOk;
  FolderScan scan;
  if (!ScanFolder(options.Folder, scan, reason)) return Refuse(options.Folder, reason);
  ReportLeftOut(options, scan);
  std::size_t lists = ListFilesFor(scan.Items.size());
  if (!ListFilesFree(options, lists) || !WriteDefaults(options, scan) || !WriteListFiles(options, scan, lists))
    return ExitBadInput;
  RemoveListsPast(options.Output, lists);
  ShowHint(options, lists);
  return imported;
}
