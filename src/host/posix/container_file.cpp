// Opening a host file as a container.
#include "host/posix/container_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "host/container/container_volume.h"
#include "host/container/open_container.h"
#include "host/disk/cd_sectors.h"
#include "host/posix/safe_file.h"

namespace {

// Recognises a host file as a container by its content and wraps it in a ContainerVolume.
// OpenContainerFile first tries the file as a cue sheet; if it reads as one, the image it names is
// looked up in the sheet's folder and opened as a CD image. Any other file goes to OpenContainer
// as a stream. Along the way files collects the host paths the bytes come from, the sheet before
// its image.
constexpr std::size_t CueSheetLimit = 64u << 10;  // far more than any cue sheet holds

// A failed fstat gives 0, which ReadsAsCueSheet takes as "not a cue sheet".
std::uint64_t SizeOf(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// The image file a cue sheet names, beside the sheet: as written, else the
// one name of the folder that differs from it only in ASCII case.
std::string ImageBeside(const std::string& cuePath, std::string name) {
  // Any folder in the sheet's entry is dropped, with either kind of slash, so C:\CD\GAME.BIN is
  // looked for as GAME.BIN beside the sheet.
  std::size_t cut = name.find_last_of("/\\");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  std::size_t slash = cuePath.rfind('/');
  // For a.cue the folder is ".", for /cds/a.cue it is /cds, and for /a.cue the one slash is kept,
  // as cutting it would leave an empty name.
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
      // The casts matter: tolower is undefined for the negative values that bytes from 80h up have
      // where char is signed.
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
  // The size is checked before the text is allocated, so a large image is never read into memory
  // just to find that it is no cue sheet.
  if (size == 0 || size > CueSheetLimit) return false;
  std::string text(static_cast<std::size_t>(size), '\0');
  if (pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return false;
  // The reason is dropped because failing here is the normal case: the file is then tried as
  // another kind of container.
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
  // Noted before the image is opened as a CD, so the path is listed even when OpenCdImage refuses
  // it.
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
  // A path that cannot be opened counts as no container: error stays empty, and OpenCollection
  // goes on to treat the argument as a list file.
  if (fd < 0) return nullptr;
  std::string image;
  CdSectorLayout layout;
  if (ReadsAsCueSheet(fd, image, layout)) {
    // The sheet's text has been read whole, so its descriptor is done with; in the other branch
    // the descriptor goes to the FileStream instead.
    close(fd);
    return OpenCueImage(path, image, layout, limits, error, files);
  }
  auto stream = std::make_unique<FileStream>(fd, SizeOf(fd));
  std::unique_ptr<Container> container = OpenContainer(std::move(stream), limits, error, path);
  if (container == nullptr) return nullptr;
  return std::make_shared<ContainerVolume>(std::move(container), path, limits);
}
