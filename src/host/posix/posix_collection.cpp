// The collection's folder when it is a container or has an overlay: where a
// relative path lies inside it, its files read from the container, and what
// the program writes put into the overlay folder.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>

#include "host/container/container_volume.h"
#include "host/container/dos_names.h"
#include "host/posix/posix_host.h"
#include "machine/dos.h"
#include "machine/sjis.h"

namespace {

// A drive letter alone makes a path not relative, so "A:FILE" stays the host's, as does an empty
// path.
bool IsRelative(std::string_view dosPath) {
  if (dosPath.empty() || dosPath[0] == '\\' || dosPath[0] == '/') return false;
  return !(dosPath.size() >= 2 && dosPath[1] == ':' && std::isalpha(static_cast<unsigned char>(dosPath[0])));
}

// Makes every missing folder above path, private to the user.
bool MakeParentFolders(const std::string& path) {
  // Starting at 1 skips the root's slash. Only what stands before a slash is made: "/a/b/c" gives
  // "/a" and "/a/b", and "c" is left to the caller.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    struct stat info;
    if (stat(folder.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return false;
      continue;
    }
    // EEXIST is accepted because another process may make the folder between the stat and the
    // mkdir.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

// Resolves "." and ".." by text alone, without touching the disk. In a container the walk starts
// at the list file's folder: from A\B, "..\C.TXT" gives A, C.TXT. Use inside only when the result
// is Place::Inside, since other returns may leave it partly filled.
PosixHost::Place PosixHost::PlaceOf(std::string_view dosPath, std::vector<std::string>& inside) const {
  if ((!collection_.Volume && collection_.Overlay.empty()) || !IsRelative(dosPath)) return Place::Host;
  inside = collection_.Volume ? collection_.Folder : std::vector<std::string>();
  for (std::string& component : SplitDosPath(dosPath)) {
    if (component == ".") continue;
    if (component != "..") {
      inside.push_back(std::move(component));
    } else if (inside.empty()) {
      // Above a container's root there is nothing, but above a plain collection folder lies the
      // host's own tree, so that path is looked up there.
      return collection_.Volume ? Place::Nowhere : Place::Host;
    } else {
      inside.pop_back();
    }
  }
  return Place::Inside;
}

// Looks in the overlay before the container or the folder, in the order FileOpen does, so the
// answer is about the file an open would reach.
NameMatch PosixHost::HowFound(std::string_view dosPath) const {
  std::vector<std::string> inside;
  Place place = PlaceOf(dosPath, inside);
  if (place == Place::Nowhere) return NameMatch::Missing;
  if (place == Place::Inside) {
    std::string overlay = OverlayPath(inside);
    struct stat info;
    if (!overlay.empty() && stat(overlay.c_str(), &info) == 0) return NameMatch::AsWritten;
    if (collection_.Volume) {
      return collection_.Volume->FindFile(inside) != nullptr ? NameMatch::InContainer : NameMatch::Missing;
    }
  }
  NameMatch how = NameMatch::Missing;
  HostPath(dosPath, &how);
  return how;
}

// One name per place, whatever case the program wrote it in: the key's
// components as UTF-8.
std::string PosixHost::OverlayPath(const std::vector<std::string>& inside) const {
  // Without components the path would be the overlay folder itself, which is no place for a file.
  if (collection_.Overlay.empty() || inside.empty()) return {};
  std::string path = collection_.Overlay;
  for (const std::string& component : inside) {
    path += '/';
    path += SjisToUtf8(ContainerKey({component}));
  }
  return path;
}

// The handle given out is a key of containerFiles_, not a descriptor; FileRead and FileClose look
// there first.
std::uint16_t PosixHost::OpenInContainer(const std::vector<std::string>& inside, FileAccess access,
                                         int& hostHandle) {
  ContainerVolume& volume = *collection_.Volume;
  const ContainerEntry* entry = volume.FindFile(inside);
  if (entry == nullptr) {
    std::uint16_t attributes = 0;
    std::uint16_t error = ContainerAttributes(inside, attributes);
    // DosOk here means that the name is a folder. The other errors pass through, and
    // DosFileNotFound lets FileOpen try a fallback file for a read.
    return error != DosOk ? error : static_cast<std::uint16_t>(DosAccessDenied);  // a folder
  }
  if (access != FileAccess::Read) return DosAccessDenied;
  std::string error;
  std::shared_ptr<const std::string> bytes = volume.Read(*entry, error);
  if (bytes == nullptr) {
    WriteStderr("pxavu: " + volume.Name() + ": " + entry->Utf8Path + ": " + error + "; it counts as missing\n");
    return DosFileNotFound;
  }
  // Numbers only count up, so a closed handle's number is not given to a later file.
  hostHandle = nextContainerHandle_++;
  containerFiles_[hostHandle] = ContainerFile{std::move(bytes), 0};
  return DosOk;
}

std::uint16_t PosixHost::ContainerAttributes(const std::vector<std::string>& inside,
                                             std::uint16_t& attributes) const {
  const ContainerVolume& volume = *collection_.Volume;
  if (volume.FindFile(inside) != nullptr) {
    attributes = 0x01;  // read-only
    return DosOk;
  }
  if (volume.IsFolder(inside)) {
    attributes = AttributeDirectory;
    return DosOk;
  }
  // The guard for an empty inside keeps end() from stepping before begin(). For A, B.TXT the
  // parent asked about is A: if it is a folder only the file is missing, otherwise the path is.
  std::vector<std::string> parent(inside.begin(), inside.end() - (inside.empty() ? 0 : 1));
  return volume.IsFolder(parent) ? DosFileNotFound : DosPathNotFound;
}

// The folders must exist first, because CreateHostFile writes its temporary file beside the
// target.
std::uint16_t PosixHost::CreateInOverlay(const std::string& overlayPath, int& hostHandle) {
  if (overlayPath.empty()) return DosAccessDenied;
  if (!MakeParentFolders(overlayPath)) return DosPathNotFound;
  return CreateHostFile(overlayPath, hostHandle);
}
