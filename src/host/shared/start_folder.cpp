/*
 * Moves the process into the folder of a named file while paths given relative to the old folder
 * keep their meaning. StartInFolderOf first resolves PXAPATH, COMSPEC and the options' paths
 * against the old current folder, then changes folder, and only then publishes the new
 * environment, drives and bare file name. MoveSearchPath does the PXAPATH part, giving relative
 * entries drive letters. Text is UTF-8 in the environment and Shift-JIS where DOS paths are
 * handled.
 */
#include "host/shared/start_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "host/posix/posix_host.h"
#include "machine/sjis.h"

namespace {

namespace fs = std::filesystem;

char DriveOf(std::string_view path) {
  // The casts matter because Shift-JIS bytes above 0x7F may be negative as char, which isalpha
  // does not accept.
  if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0]))) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
}

bool IsRelative(std::string_view path) {
  return !path.empty() && DriveOf(path) == 0 && path[0] != '\\' && path[0] != '/';
}

// A letter no path uses, from Z down, so that it is the last a user picks.
char FreeLetter(std::vector<char>& taken) {
  for (char letter = 'Z'; letter >= 'A'; --letter) {
    if (std::find(taken.begin(), taken.end(), letter) != taken.end()) continue;
    // Marked at once, so that the next relative entry gets another letter.
    taken.push_back(letter);
    return letter;
  }
  return 0;
}

// Empty entries are kept, so "A;;B" gives three and the value can be joined again unchanged. A
// Shift-JIS second byte is 0x40 or higher, so ';' (0x3B) cannot split a character.
std::vector<std::string> SplitEntries(std::string_view value) {
  std::vector<std::string> entries;
  for (std::size_t start = 0;;) {
    std::size_t end = value.find(';', start);
    entries.emplace_back(value.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return entries;
    start = end + 1;
  }
}

// The POSIX host's paths alone, to resolve names as the program's host will.
class PathResolver : public PosixHost {
 public:
  void Poll(PollKind) override {}
  std::uint64_t Now() override { return 0; }
  void FrameReady(std::uint64_t) override {}
};

// The absolute host path a DOS path relative to the current folder names,
// resolving case as the host's files do.
std::string Absolute(const std::string& hostPath) {
  // Uses the process's current folder, so it must run before chdir.
  std::string path = fs::absolute(hostPath).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string AbsoluteHostPath(std::string_view dosPath) {
  PathResolver resolver;
  return Absolute(resolver.HostPath(dosPath));
}

void MakeAbsolute(std::string& path) {
  if (!path.empty() && path[0] != '/') path = Absolute(path);
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string EnvironmentValue(const char* name) {
  // Unset and empty look alike in the result; a caller that must tell them apart asks getenv
  // itself.
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

SearchPathMove MoveSearchPath(const std::string& sjisValue, std::vector<char> taken) {
  std::vector<std::string> entries = SplitEntries(sjisValue);
  // Letters named anywhere in the value are collected before one is handed out, so a later "Z:"
  // entry keeps an earlier relative one off Z. For example "DATA;;B:\X" becomes "Z:;;B:\X", with Z
  // standing for DATA's absolute folder.
  for (const std::string& entry : entries) {
    if (char drive = DriveOf(entry)) taken.push_back(drive);
  }
  SearchPathMove move;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string entry = entries[i];
    // With no letter left the entry stays as given.
    char letter = IsRelative(entry) ? FreeLetter(taken) : 0;
    if (letter != 0) {
      move.Drives.emplace_back(letter, AbsoluteHostPath(entry));
      entry = std::string(1, letter) + ":";
    }
    move.Value += (i > 0 ? ";" : "") + entry;
  }
  return move;
}

bool StartInListFolder(HostOptions& options) {
  return !options.ProgramArguments.empty() && StartInFolderOf(options.ProgramArguments[0], options);
}

bool StartInFolderOf(std::string& file, HostOptions& options) {
  if (file.find('/') == std::string::npos || DriveOf(file) != 0 || !IsRegularFile(file)) return false;
  fs::path path(file);
  fs::path folder = path.parent_path().empty() ? fs::path("/") : path.parent_path();

  // From here to chdir, relative paths are resolved while the old folder is still current. If
  // chdir then fails, the environment, the drive list and file are untouched, and the options'
  // paths, now absolute, still name the same places.
  std::vector<char> taken;
  for (const auto& [letter, directory] : options.Drives) taken.push_back(letter);
  std::string comspec = EnvironmentValue("COMSPEC");
  if (char drive = DriveOf(comspec)) taken.push_back(drive);
  bool hasSearchPath = std::getenv("PXAPATH") != nullptr;
  SearchPathMove searchPath = MoveSearchPath(Utf8ToSjis(EnvironmentValue("PXAPATH")), taken);
  if (IsRelative(comspec)) comspec = AbsoluteHostPath(Utf8ToSjis(comspec));
  MakeAbsolute(options.ScriptPath);
  MakeAbsolute(options.SnapshotDir);
  for (auto& [letter, directory] : options.Drives) MakeAbsolute(directory);

  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "pxavu: cannot enter %s: %s\n", folder.c_str(), std::strerror(errno));
    return false;
  }
  // An unset PXAPATH stays unset rather than becoming an empty one.
  if (hasSearchPath) setenv("PXAPATH", SjisToUtf8(searchPath.Value).c_str(), 1);
  if (!comspec.empty()) setenv("COMSPEC", comspec.c_str(), 1);
  options.Drives.insert(options.Drives.end(), searchPath.Drives.begin(), searchPath.Drives.end());
  file = path.filename().string();
  return true;
}

std::string ListNotFoundLine(const std::string& list) {
  std::string where = DriveOf(list) != 0 ? list : Absolute(list);
  // Cut after the conversion because the limit counts Shift-JIS bytes: a kanji takes two there but
  // usually three in UTF-8.
  std::string searchPath = Utf8ToSjis(EnvironmentValue("PXAPATH")).substr(0, 20);
  std::string along = searchPath.empty() ? " (PXAPATH is not set)" : ", nor along PXAPATH " + SjisToUtf8(searchPath);
  return "pxavu: list file not found: " + where + along + "\n";
}
