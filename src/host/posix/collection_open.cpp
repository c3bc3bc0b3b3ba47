// Opening the collection the command line names: containers by content,
// their list file chosen, and the overlay folders keyed by what they cache
// for (a container's content; a folder's place and its list file).
#include "host/posix/collection_open.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <cstdio>
#include <cstdlib>

#include "host/container/container_volume.h"
#include "host/container/dos_names.h"
#include "host/posix/container_file.h"
#include "host/posix/safe_file.h"
#include "machine/sjis.h"

namespace {

constexpr std::size_t ListLimit = 16u << 20;  // as the program reads a list file

std::string HexOf(const XXH128_hash_t& hash) {
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(hash.high64),
                static_cast<unsigned long long>(hash.low64));
  return text;
}

bool IsListFile(const ContainerEntry& entry) {
  std::string key = ContainerKey(SplitDosPath(entry.DosPath));
  return key.size() > 4 && key.compare(key.size() - 4, 4, ".LST") == 0;
}

std::string Names(const std::vector<const ContainerEntry*>& entries) {
  std::string names;
  for (const ContainerEntry* entry : entries) names += (names.empty() ? "" : ", ") + entry->Utf8Path;
  return names;
}

// The list files asked for: all of them, or those the choice names (by the
// whole path inside, or by the file's name alone).
std::vector<const ContainerEntry*> ListFiles(const ContainerVolume& volume, const std::string& choice) {
  std::vector<std::string> wanted = SplitDosPath(Utf8ToSjis(choice));
  std::string wantedKey = ContainerKey(wanted);
  std::vector<const ContainerEntry*> lists;
  for (const ContainerEntry* entry : volume.Files()) {
    std::vector<std::string> components = SplitDosPath(entry->DosPath);
    bool chosen = choice.empty() ? IsListFile(*entry)
                                 : ContainerKey(components) == wantedKey ||
                                       (wanted.size() == 1 && ContainerKey({components.back()}) == wantedKey);
    if (chosen) lists.push_back(entry);
  }
  return lists;
}

// A name the program's command line can carry: no byte up to a blank.
bool FitsCommandLine(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) <= 0x20) return false;
  }
  return true;
}

int ChooseList(const ContainerVolume& volume, const std::string& choice, OpenedCollection& opened,
               std::string& message) {
  std::vector<const ContainerEntry*> lists = ListFiles(volume, choice);
  if (lists.empty() && choice.empty()) {
    message = volume.Name() + " holds no list file (*.lst); see what it holds with pitool check " + volume.Name();
    return 255;
  }
  if (lists.empty()) {
    std::vector<const ContainerEntry*> all = ListFiles(volume, "");
    message = volume.Name() + " holds no list file " + choice +
              (all.empty() ? std::string() : " (it holds " + Names(all) + ")");
    return 255;
  }
  if (lists.size() > 1) {
    message = volume.Name() + " holds " + std::to_string(lists.size()) + " list files: " + Names(lists) +
              "; choose one with --list NAME";
    return 2;
  }
  std::vector<std::string> components = SplitDosPath(lists[0]->DosPath);
  if (!FitsCommandLine(components.back())) {
    message = volume.Name() + ": the list file " + lists[0]->Utf8Path + " has a blank in its name";
    return 255;
  }
  opened.ListName = components.back();
  components.pop_back();
  opened.Mount.Folder = components;
  return 0;
}

std::string FolderKey(const std::string& listPath) {
  if (listPath.empty()) return {};
  char* real = realpath(".", nullptr);
  if (real == nullptr) return {};
  std::string key = std::string("folder ") + real + '\0';
  std::free(real);
  std::string list;
  if (ReadRegularFile(listPath, ListLimit, list) != 0) return {};
  return key + list;
}

}  // namespace

std::string CacheOverlayFolder(std::string_view key) {
  if (key.empty()) return {};
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::string root;
  if (cache != nullptr && cache[0] == '/') {
    root = cache;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    root = std::string(home) + "/.cache";
  } else {
    return {};
  }
  return root + "/pxavu/" + HexOf(XXH3_128bits(key.data(), key.size()));
}

int OpenCollection(const std::string& argument, const std::string& listChoice, OpenedCollection& opened,
                   std::string& message, const ContainerLimits& limits) {
  opened = OpenedCollection{};
  std::string error;
  std::vector<std::string> files;
  std::shared_ptr<ContainerVolume> volume = OpenContainerFile(argument, limits, error, &files);
  if (!error.empty()) {
    message = argument + ": " + error;
    return 255;
  }
  if (volume == nullptr) {
    if (!listChoice.empty()) {
      message = "--list chooses a list file inside an archive or disk image, and " + argument + " is none";
      return 2;
    }
    opened.Mount.Overlay = CacheOverlayFolder(FolderKey(argument));
    return 0;
  }
  if (int code = ChooseList(*volume, listChoice, opened, message)) return code;
  opened.Notes = volume->Notes();
  opened.Mount.Overlay = CacheOverlayFolder(ContentKey(files));
  opened.Mount.Volume = std::move(volume);
  return 0;
}
