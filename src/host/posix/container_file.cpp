// Opening a host file as a container, and the hash that keys its overlay.
#include "host/posix/container_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "host/container/container_volume.h"
#include "host/container/open_container.h"
#include "host/disk/cd_sectors.h"
#include "host/posix/safe_file.h"

namespace {

constexpr std::size_t CueSheetLimit = 64u << 10;  // far more than any cue sheet holds
constexpr std::size_t HashBlock = 1u << 20;

std::uint64_t SizeOf(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// The image file a cue sheet names, beside the sheet: as written, else the
// one name of the folder that differs from it only in ASCII case.
std::string ImageBeside(const std::string& cuePath, std::string name) {
  std::size_t cut = name.find_last_of("/\\");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  std::size_t slash = cuePath.rfind('/');
  std::string folder = slash == std::string::npos ? "." : cuePath.substr(0, slash == 0 ? 1 : slash);
  std::string exact = folder + "/" + name;
  struct stat info;
  if (stat(exact.c_str(), &info) == 0) return exact;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return exact;
  std::string found = exact;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < name.size(); ++i) {
      same = std::tolower(static_cast<unsigned char>(candidate[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    }
    if (same) found = folder + "/" + candidate;
  }
  closedir(dir);
  return found;
}

// The cue sheet at fd (a small text that reads as one), or false.
bool ReadsAsCueSheet(int fd, std::string& image, CdSectorLayout& layout) {
  std::uint64_t size = SizeOf(fd);
  if (size == 0 || size > CueSheetLimit) return false;
  std::string text(static_cast<std::size_t>(size), '\0');
  if (pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return false;
  std::string ignored;
  return ReadCueSheet(text, image, layout, ignored);
}

std::shared_ptr<ContainerVolume> OpenCueImage(const std::string& cuePath, const std::string& name,
                                              const CdSectorLayout& layout, const ContainerLimits& limits,
                                              std::string& error, std::vector<std::string>* files) {
  std::string imagePath = ImageBeside(cuePath, name);
  int fd = OpenRegularFile(imagePath);
  if (fd < 0) {
    error = "the image file its cue sheet names, " + name + ", is not there";
    return nullptr;
  }
  if (files != nullptr) files->push_back(imagePath);
  auto image = std::make_unique<FileStream>(fd, SizeOf(fd));
  std::unique_ptr<Container> container = OpenCdImage(std::move(image), layout, limits, error);
  if (container == nullptr) return nullptr;
  return std::make_shared<ContainerVolume>(std::move(container), cuePath, limits);
}

}  // namespace

std::shared_ptr<ContainerVolume> OpenContainerFile(const std::string& path, const ContainerLimits& limits,
                                                   std::string& error, std::vector<std::string>* files) {
  error.clear();
  if (files != nullptr) files->assign(1, path);
  int fd = path.empty() ? -1 : OpenRegularFile(path);
  if (fd < 0) return nullptr;
  std::string image;
  CdSectorLayout layout;
  if (ReadsAsCueSheet(fd, image, layout)) {
    close(fd);
    return OpenCueImage(path, image, layout, limits, error, files);
  }
  auto stream = std::make_unique<FileStream>(fd, SizeOf(fd));
  std::unique_ptr<Container> container = OpenContainer(std::move(stream), limits, error, path);
  if (container == nullptr) return nullptr;
  return std::make_shared<ContainerVolume>(std::move(container), path, limits);
}

std::string ContentKey(const std::vector<std::string>& paths) {
  XXH3_state_t* state = XXH3_createState();
  XXH3_128bits_reset(state);
  std::string block(HashBlock, '\0');
  bool read = !paths.empty();
  for (const std::string& path : paths) {
    int fd = OpenRegularFile(path);
    read = read && fd >= 0;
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
  std::snprintf(text, sizeof text, "container %016llx%016llx", static_cast<unsigned long long>(hash.high64),
                static_cast<unsigned long long>(hash.low64));
  return text;
}
