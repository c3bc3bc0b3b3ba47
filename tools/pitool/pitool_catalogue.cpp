// pitool catalogue DIR [--import] [--output FILE] [--force]: writes a list
// file naming every Pi picture of DIR, and a default menu background and
// document placeholder where DIR has none; with --import the folder's other
// pictures first become Pi pictures. Standard output gets only the closing
// hint; every entry left out is named on standard error with its reason.
#include "pitool_catalogue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "art/menu_art.h"
#include "pitool_files.h"
#include "pitool_module.h"
#include "pitool_save.h"
#include "pitool_session.h"

namespace {

struct CatalogueOptions {
  std::string Folder, Output;
  bool Force = false, Import = false;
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
    } else if (args[i].starts_with("--")) {
      return error = "catalogue has no option '" + args[i] + "'", false;
    } else if (options.Folder.empty()) {
      options.Folder = args[i];
    } else {
      return error = "catalogue takes one folder", false;
    }
  }
  if (options.Folder.empty()) return error = "catalogue takes DIR [--import] [--output FILE] [--force]", false;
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
    std::cerr << "pitool: " << InFolder(options.Folder, entry.HostName) << ": left out: " << entry.Reason << "\n";
  if (scan.LeftOver > 0) std::cerr << "pitool: " << scan.LeftOver << " pictures past the 80th left out\n";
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
    if (unlink(page.c_str()) == 0) std::cerr << "pitool: " << page << ": cached menu page removed\n";
  }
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
  int imported = options.Import ? ImportFolder(options.Folder) : ExitOk;
  FolderScan scan;
  if (!ScanFolder(options.Folder, scan, reason)) return Refuse(options.Folder, reason);
  ReportLeftOut(options, scan);
  if (!WriteDefaults(options, scan)) return ExitBadInput;
  if (!WriteWholeFile(options.Output, ListFileBytes(scan), reason)) return Refuse(options.Output, reason);
  RemoveCachedPages(options.Output);
  std::cout << options.Output << ": " << scan.Items.size() << " pictures\n"
            << "show them with: cd " << options.Folder << " && pxavu "
            << std::filesystem::path(options.Output).filename().string() << "\n";
  return imported;
}
