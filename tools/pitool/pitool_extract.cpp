// pitool extract CONTAINER DIR: the files of an archive or disk image
// written into DIR under the UTF-8 names pxavu matches, each through the
// safe write. An entry that would land outside DIR (a "..", an absolute
// path, a link, or a link or file of DIR in its way) is refused with one line.
#include <sys/stat.h>

#include <iostream>
#include <set>

#include "host/container/container_volume.h"
#include "host/container/dos_names.h"
#include "host/posix/container_file.h"
#include "pitool_files.h"
#include "pitool_session.h"

namespace {

// Makes the folders of relative (a "/"-separated path under dir), each a
// real folder: none may be a link or a file. "" or why not.
std::string MakeFolders(const std::string& dir, const std::string& relative, bool last) {
  std::string path = dir;
  std::size_t start = 0;
  while (start < relative.size()) {
    std::size_t slash = relative.find('/', start);
    if (slash == std::string::npos && !last) break;
    std::size_t end = slash == std::string::npos ? relative.size() : slash;
    path += "/" + relative.substr(start, end - start);
    struct stat info;
    if (lstat(path.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return "a link or file of " + dir + " is in its way";
    } else if (mkdir(path.c_str(), 0755) != 0) {
      return "cannot make its folder: " + ErrnoText(errno);
    }
    start = end + 1;
  }
  return {};
}

bool Refused(const std::string& label, const std::string& reason) {
  Refuse(label, reason);
  return false;
}

// Why the entry is not written, or "".
std::string Refusal(const ContainerEntry& entry, const std::string& dir) {
  if (entry.Outside) return "would land outside " + dir + "; left out";
  if (entry.Kind == EntryKind::Link) return "is a link; left out";
  if (entry.Kind == EntryKind::Other) return "is neither a file nor a folder; left out";
  if (entry.Utf8Path.empty()) return "has no name; left out";
  return {};
}

bool Extract(ContainerVolume& volume, const ContainerEntry& entry, const std::string& dir) {
  if (entry.Kind == EntryKind::Folder && entry.Utf8Path.empty() && !entry.Outside) return true;  // the root
  const std::string label = volume.Name() + ": " + entry.Utf8Path;
  if (std::string refusal = Refusal(entry, dir); !refusal.empty()) return Refused(label, refusal);
  if (std::string problem = MakeFolders(dir, entry.Utf8Path, entry.Kind == EntryKind::Folder); !problem.empty()) {
    return Refused(label, problem);
  }
  if (entry.Kind == EntryKind::Folder) return true;
  std::string error, reason;
  std::shared_ptr<const std::string> bytes = volume.Read(entry, error);
  if (bytes == nullptr) return Refused(label, error + "; left out");
  if (!WriteWholeFile(dir + "/" + entry.Utf8Path, *bytes, reason)) return Refused(label, reason);
  return true;
}

}  // namespace

int RunExtract(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError("extract takes CONTAINER DIR");
  const std::string& dir = args[1];
  std::string error;
  std::shared_ptr<ContainerVolume> volume = OpenContainerFile(args[0], {}, error);
  if (volume == nullptr) return Refuse(args[0], error.empty() ? "is no archive or disk image pitool reads" : error);
  for (const std::string& note : volume->Notes()) WriteMessageLine("pitool: " + note);
  if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return Refuse(dir, ErrnoText(errno));
  struct stat info;
  if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Refuse(dir, "is no folder");
  bool complete = volume->Notes().empty();
  int files = 0;
  std::set<std::string> written;
  for (const ContainerEntry& entry : volume->Content().Entries()) {
    std::string key = entry.DosPath.empty() ? entry.Utf8Path : ContainerKey({entry.DosPath});
    if (entry.Kind == EntryKind::File && !written.insert(key).second) {
      complete = Refused(volume->Name() + ": " + entry.Utf8Path, "comes twice; the first is kept");
      continue;
    }
    bool done = Extract(*volume, entry, dir);
    complete = complete && done;
    files += done && entry.Kind == EntryKind::File ? 1 : 0;
  }
  std::cout << files << (files == 1 ? " file" : " files") << " written into " << dir << "\n";
  return complete ? ExitOk : ExitBadInput;
}
