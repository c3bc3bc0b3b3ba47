// Opening the collection the command line names: containers by content,
// their list file chosen, and the overlay folders keyed by what they cache
// for (a container's content; a folder's place and its list file).
#include "host/posix/collection_open.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/container/container_volume.h"
#include "host/posix/container_file.h"
#include "host/posix/container_lists.h"
#include "host/posix/safe_file.h"

namespace {

// Turns the command line's argument into a container volume or the current folder, and names an
// overlay folder for either. OpenCollection tries the argument as a container first: if it is one,
// a list file is chosen inside and the host files' bytes make the key; if not, the key is the
// current folder's path with the list file's bytes. CacheOverlayFolder hashes that key into a
// folder name. An empty key stands for "no overlay", so a file that cannot be read costs the
// overlay and is not reported as an error.
constexpr std::size_t ListLimit = 16u << 20;  // as the program reads a list file
constexpr std::size_t HashBlock = 1u << 20;

std::string HexOf(const XXH128_hash_t& hash) {
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(hash.high64),
                static_cast<unsigned long long>(hash.low64));
  return text;
}

std::string FolderKey(const std::string& listPath) {
  if (listPath.empty()) return {};
  char* real = realpath(".", nullptr);
  if (real == nullptr) return {};
  // A path cannot contain a NUL, so it marks where the path ends and the list's bytes begin. An
  // edited list gives another key, and so another overlay.
  std::string key = std::string("folder ") + real + '\0';
  std::free(real);
  std::string list;
  if (ReadRegularFile(listPath, ListLimit, list) != 0) return {};
  return key + list;
}

// A key for the content of the files ("" when one cannot be read): the
// hash of their bytes, in order.
std::string ContentKey(const std::vector<std::string>& paths) {
  XXH3_state_t* state = XXH3_createState();
  XXH3_128bits_reset(state);
  std::string block(HashBlock, '\0');
  bool read = !paths.empty();
  for (const std::string& path : paths) {
    int fd = OpenRegularFile(path);
    read = read && fd >= 0;
    // A failed open or read clears the flag, which also keeps later files from being read, though
    // each one opened is still closed.
    for (ssize_t got = 0; read;) {
      got = ::read(fd, block.data(), block.size());
      if (got < 0 && errno == EINTR) continue;
      read = got >= 0;
      if (got <= 0) break;
      XXH3_128bits_update(state, block.data(), static_cast<std::size_t>(got));
    }
    if (fd >= 0) close(fd);
  }
  XXH128_hash_t hash = XXH3_128bits_digest(state);
  XXH3_freeState(state);
  if (!read) return {};
  char text[48];
  // The prefix keeps this key apart from a folder's. File names do not go in, so a renamed archive
  // keeps its key.
  std::snprintf(text, sizeof text, "container %016llx%016llx", static_cast<unsigned long long>(hash.high64),
                static_cast<unsigned long long>(hash.low64));
  return text;
}

}  // namespace

// A relative XDG_CACHE_HOME counts as unset. With it unset and HOME=/home/u the result is
// /home/u/.cache/pxavu/ and 32 hex digits; the folder is only named here, not created.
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
  // A null volume has two meanings: with an error text it is a container that cannot be opened,
  // without one the argument is no container and is taken as a list file.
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
  ContainerList list;
  if (int code = ChooseContainerList(*volume, listChoice, list, message)) return code;
  opened.ListName = list.Name;
  opened.Mount.Folder = list.Folder;
  opened.Notes = volume->Notes();
  // Hashing reads the host files in full, so it waits until a list file has been chosen and no
  // refusal can follow.
  opened.Mount.Overlay = CacheOverlayFolder(ContentKey(files));
  opened.Mount.Volume = std::move(volume);
  return 0;
}
