// pitool catalogue DIR [--import] [--output FILE] [--force]: writes a list
// file naming every Pi picture of DIR, and a default menu background and
// document placeholder where DIR has none; with --import the folder's other
// pictures first become Pi pictures.
#include "pitool_catalogue.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "art/menu_art.h"
#include "pitool_import.h"
#include "pitool_output.h"
#include "pitool_session.h"

namespace {

struct CatalogueOptions {
  std::string Folder, Output;
  bool Force = false, Import = false;
};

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
  if (options.Output.empty()) options.Output = options.Folder + "/pxavu.lst";
  return true;
}

// Writes the bytes to a temporary file beside path and renames it over path,
// so that a failure never leaves a half-written list file.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  TemporaryOutput temporary;
  std::string reason;
  if (!CreateTemporaryBeside(path, temporary, reason)) return false;
  {
    std::ofstream out(temporary.Path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.flush();
    if (!out) {
      DiscardTemporary(temporary);
      return false;
    }
  }
  return CommitTemporary(temporary, reason);
}

void Warn(const std::string& what, const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::cerr << "pitool: " << what << ":";
  for (const std::string& name : names) std::cerr << " " << name;
  std::cerr << "\n";
}

// menu.pi and doc.pi in the folder's own drawing where it has none.
bool WriteDefaults(const CatalogueOptions& options, const FolderScan& scan) {
  std::string folderName = std::filesystem::absolute(options.Folder).lexically_normal().filename().string();
  if (folderName.empty()) folderName = std::filesystem::absolute(options.Folder).parent_path().filename().string();
  if (!scan.HasMenu && SaveCanvas(DrawMenuBackground(folderName, "pitool catalogue"),
                                  options.Folder + "/menu.pi", "PXAVU menu") != 0) {
    return Refuse(options.Folder + "/menu.pi", "cannot write"), false;
  }
  if (!scan.HasDoc &&
      SaveCanvas(DrawDocumentPlaceholder(), options.Folder + "/doc.pi", "PXAVU document") != 0) {
    return Refuse(options.Folder + "/doc.pi", "cannot write"), false;
  }
  return true;
}

// The cached menu pages of an earlier list file of that name would show the
// old pages: removes those the viewer made (comment "PXA INDEX").
void RemoveCachedPages(const std::string& list) {
  static constexpr std::string_view IndexStart("PiPXA INDEX\x1a", 12);
  for (char digit = '0'; digit <= '9'; ++digit) {
    std::string page = list + digit + ".pi";
    std::ifstream in(page, std::ios::binary);
    char bytes[12] = {};
    in.read(bytes, sizeof bytes);
    if (in.gcount() != 12 || std::string_view(bytes, 12) != IndexStart) continue;
    in.close();
    if (std::remove(page.c_str()) == 0) std::cout << page << ": cached menu page removed\n";
  }
}

}  // namespace

int RunCatalogue(const std::vector<std::string>& args) {
  CatalogueOptions options;
  std::string error;
  if (!ParseOptions(args, options, error)) return UsageError(error);
  if (!std::filesystem::is_directory(options.Folder)) return Refuse(options.Folder, "not a folder");
  if (std::filesystem::exists(options.Output) && !options.Force)
    return Refuse(options.Output, "already exists (use --force to replace it)");
  int imported = options.Import ? ImportFolder(options.Folder) : ExitOk;
  FolderScan scan;
  try {
    scan = ScanFolder(options.Folder);
  } catch (const std::filesystem::filesystem_error& failure) {
    return Refuse(options.Folder, failure.code().message());
  }
  Warn("left out, names a list file cannot hold (longer than 12 bytes, starting with ; # or ., or with a"
       " tab, CR, 1Ah or \\)",
       scan.Unnamable);
  Warn("left out, not pictures PXAVU can show", scan.Unusable);
  if (scan.LeftOver > 0)
    std::cerr << "pitool: " << scan.LeftOver << " pictures past the 80th left out\n";
  if (!WriteDefaults(options, scan)) return ExitBadInput;
  if (!WriteWhole(options.Output, ListFileBytes(scan))) return Refuse(options.Output, "cannot write");
  RemoveCachedPages(options.Output);
  std::cout << options.Output << ": " << scan.Items.size() << " pictures\n"
            << "show them with: cd " << options.Folder << " && pxavu "
            << std::filesystem::path(options.Output).filename().string() << "\n";
  return imported;
}
