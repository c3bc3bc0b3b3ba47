// The POSIX host's files and standard streams, with errno mapped to the DOS
// error codes the program expects.
#include "host/posix/posix_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/container/container_volume.h"
#include "host/posix/terminal_text.h"
#include "machine/dos.h"

// Handles of container files lie above every descriptor the system gives.
constexpr int ContainerHandles = 1 << 30;

PosixHost::PosixHost() : nextContainerHandle_(ContainerHandles) {}

// A host that goes with files still being written drops them.
PosixHost::~PosixHost() {
  for (auto& [handle, written] : written_) SafeFileAbandon(written.File);
}

std::uint16_t DosErrorFromErrno(int error) {
  switch (error) {
    case 0: return DosOk;
    case ENOENT: return DosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DosPathNotFound;
    case EMFILE:
    case ENFILE: return DosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:  // a target that is not a regular file, refused by SafeFile
    case ETXTBSY: return DosAccessDenied;
    case EBADF: return DosInvalidHandle;
    case ENOMEM: return DosNotEnoughMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosDiskFull;
    default: return DosGeneralFailure;
  }
}

namespace {

// A missing name is "file not found" when its directory exists and "path not
// found" when a directory of the path is missing, as DOS tells them apart.
std::uint16_t DosErrorForPath(int error, const std::string& hostPath) {
  if (error != ENOENT) return DosErrorFromErrno(error);
  std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return DosFileNotFound;
  std::string directory = slash == 0 ? "/" : hostPath.substr(0, slash);
  struct stat info;
  if (stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return DosFileNotFound;
  return DosPathNotFound;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Opens a regular file for writing in place (DOS open for writing), without
// blocking on a FIFO; anything that is not a regular file fails as
// OpenRegularFile fails.
int OpenRegularFileToWrite(const std::string& path, int flags) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return -1;
  if (!S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : ENOENT;
    return -1;
  }
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    errno = ENOENT;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int OpenHostFile(const std::string& path, FileAccess access) {
  if (access == FileAccess::Read) return OpenRegularFile(path);
  return OpenRegularFileToWrite(path, access == FileAccess::Write ? O_WRONLY : O_RDWR);
}

}  // namespace

// A terminal gets no control bytes but CR, LF and TAB (what the program
// passes on may be a stranger's document); a pipe or a file gets the bytes
// as they are.
bool PosixHost::WriteStdout(std::string_view utf8) {
  return isatty(1) ? WriteAll(1, VisibleOnTerminal(utf8)) : WriteAll(1, utf8);
}

void PosixHost::WriteStderr(std::string_view utf8) {
  isatty(2) ? WriteAll(2, VisibleOnTerminal(utf8)) : WriteAll(2, utf8);
}

std::uint16_t PosixHost::FileOpen(std::string_view dosPath, FileAccess access, int& hostHandle) {
  if (!HostCanName(dosPath)) return DosFileNotFound;
  std::vector<std::string> inside;
  Place place = PlaceOf(dosPath, inside);
  if (place == Place::Nowhere) return DosPathNotFound;
  std::uint16_t error = DosOk;
  int fd = -1;
  if (place == Place::Inside) {
    std::string overlay = OverlayPath(inside);
    fd = overlay.empty() ? -1 : OpenHostFile(overlay, access);
  }
  if (fd < 0 && place == Place::Inside && collection_.Volume) {
    error = OpenInContainer(inside, access, hostHandle);
    if (error == DosOk) return DosOk;
  } else if (fd < 0) {
    std::string path = HostPath(dosPath);
    fd = OpenHostFile(path, access);
    // A folder gives EISDIR, which is DOS's access denied; anything else that
    // is not a regular file is not found.
    error = fd < 0 ? DosErrorForPath(errno, path) : std::uint16_t{DosOk};
  }
  // The collection first (its container or its folder), then the host's own file.
  std::string fallback = error == DosFileNotFound && access == FileAccess::Read ? FallbackFor(dosPath) : "";
  if (!fallback.empty()) {
    fd = OpenRegularFile(fallback);
    error = fd < 0 ? DosErrorForPath(errno, fallback) : std::uint16_t{DosOk};
  }
  if (error != DosOk) return error;
  hostHandle = fd;
  return DosOk;
}

std::uint16_t PosixHost::FileCreate(std::string_view dosPath, int& hostHandle) {
  if (!HostCanName(dosPath)) return DosPathNotFound;
  std::vector<std::string> inside;
  Place place = PlaceOf(dosPath, inside);
  if (place == Place::Nowhere) return DosPathNotFound;
  bool inCollection = place == Place::Inside;
  bool overlaid = inCollection && !collection_.Overlay.empty();
  if (inCollection && collection_.Volume) {
    if (!overlaid) return DosAccessDenied;  // a container is read-only
    return CreateInOverlay(OverlayPath(inside), hostHandle);
  }
  std::uint16_t error = CreateHostFile(HostPath(dosPath), hostHandle);
  // A collection folder that cannot be written to keeps what the program
  // writes in the overlay.
  if (error == DosAccessDenied && overlaid) return CreateInOverlay(OverlayPath(inside), hostHandle);
  return error;
}

std::string PosixHost::WrittenPath(int hostHandle) const {
  auto written = written_.find(hostHandle);
  return written != written_.end() ? written->second.File.Target : std::string();
}

std::uint16_t PosixHost::CreateHostFile(const std::string& path, int& hostHandle) {
  // As under DOS, a read-only file is not created over.
  struct stat info;
  if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), W_OK) != 0) {
    return DosAccessDenied;
  }
  SafeFile file;
  if (int error = SafeFileBegin(path, file)) return DosErrorForPath(error, path);
  hostHandle = file.Fd;
  written_[file.Fd] = WrittenFile{std::move(file), DosOk};
  return DosOk;
}

std::uint16_t PosixHost::FileRead(int hostHandle, void* buffer, std::uint16_t count,
                                  std::uint16_t& done) {
  done = 0;
  auto file = containerFiles_.find(hostHandle);
  if (file != containerFiles_.end()) {
    const std::string& bytes = *file->second.Bytes;
    std::size_t position = file->second.Position;
    done = static_cast<std::uint16_t>(std::min<std::size_t>(count, bytes.size() - position));
    std::memcpy(buffer, bytes.data() + position, done);
    file->second.Position += done;
    return DosOk;
  }
  ssize_t got;
  do {
    got = read(hostHandle, buffer, count);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return DosErrorFromErrno(errno);
  done = static_cast<std::uint16_t>(got);
  return DosOk;
}

std::uint16_t PosixHost::FileWrite(int hostHandle, const void* buffer, std::uint16_t count,
                                   std::uint16_t& done) {
  done = 0;
  bool halve = false;
  if (writesUntilFailure_ > 0 && --writesUntilFailure_ == 0) {
    if (!shortWrite_) {
      NoteWriteFailure(hostHandle, DosWriteFault);
      return DosWriteFault;
    }
    halve = true;
  }
  // As in DOS, a write of no bytes sets the file's end at the current position.
  if (count == 0) {
    off_t position = lseek(hostHandle, 0, SEEK_CUR);
    if (position >= 0 && ftruncate(hostHandle, position) != 0) {
      NoteWriteFailure(hostHandle, DosErrorFromErrno(errno));
      return DosErrorFromErrno(errno);
    }
    return DosOk;
  }
  std::uint16_t asked = count;
  if (halve) count = static_cast<std::uint16_t>(count / 2);
  const char* bytes = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t written = write(hostHandle, bytes + done, count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && done == 0) {
      std::uint16_t error = DosErrorFromErrno(errno);
      NoteWriteFailure(hostHandle, error);
      return error;
    }
    if (written <= 0) break;
    done = static_cast<std::uint16_t>(done + written);
  }
  // A short write is no error to DOS, but the file is not what was meant.
  if (done < asked) NoteWriteFailure(hostHandle, DosDiskFull);
  return DosOk;
}

void PosixHost::NoteWriteFailure(int hostHandle, std::uint16_t error) {
  auto written = written_.find(hostHandle);
  if (written != written_.end() && written->second.Error == DosOk) written->second.Error = error;
}

std::uint16_t PosixHost::FileClose(int hostHandle) {
  if (containerFiles_.erase(hostHandle) != 0) return DosOk;
  auto written = written_.find(hostHandle);
  if (written == written_.end()) {
    if (close(hostHandle) != 0 && errno != EINTR) return DosErrorFromErrno(errno);
    return DosOk;
  }
  WrittenFile file = std::move(written->second);
  written_.erase(written);
  if (file.Error != DosOk) {
    SafeFileAbandon(file.File);
    return file.Error;
  }
  return DosErrorFromErrno(SafeFileCommit(file.File));
}

void PosixHost::FileAbandon(int hostHandle) {
  if (containerFiles_.erase(hostHandle) != 0) return;
  auto written = written_.find(hostHandle);
  if (written == written_.end()) {
    close(hostHandle);
    return;
  }
  SafeFileAbandon(written->second.File);
  written_.erase(written);
}

std::uint16_t PosixHost::FileAttributes(std::string_view dosPath, std::uint16_t& attributes) {
  if (!HostCanName(dosPath)) return DosFileNotFound;
  struct stat info;
  std::vector<std::string> inside;
  Place place = PlaceOf(dosPath, inside);
  if (place == Place::Nowhere) return DosPathNotFound;
  if (place == Place::Inside) {
    std::string overlay = OverlayPath(inside);
    if (!overlay.empty() && stat(overlay.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      attributes = 0;
      return DosOk;
    }
  }
  std::string path = HostPath(dosPath);
  std::uint16_t error = DosOk;
  if (place == Place::Inside && collection_.Volume) {
    error = ContainerAttributes(inside, attributes);
    if (error == DosOk) return DosOk;
  } else if (stat(path.c_str(), &info) != 0) {
    error = DosErrorForPath(errno, path);
  }
  if (error != DosOk) {
    std::string fallback = error == DosFileNotFound ? FallbackFor(dosPath) : "";
    if (fallback.empty() || stat(fallback.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return error;
    attributes = 0x01;  // read-only: a file of the host's own
    return DosOk;
  }
  if (S_ISDIR(info.st_mode)) {
    attributes = AttributeDirectory;
  } else if (!S_ISREG(info.st_mode)) {
    return DosFileNotFound;
  } else {
    attributes = access(path.c_str(), W_OK) == 0 ? 0 : 0x01;
  }
  return DosOk;
}

std::uint16_t PosixHost::FileDelete(std::string_view dosPath) {
  if (!HostCanName(dosPath)) return DosFileNotFound;
  std::vector<std::string> inside;
  Place place = PlaceOf(dosPath, inside);
  if (place == Place::Nowhere) return DosPathNotFound;
  if (place == Place::Inside) {
    std::string overlay = OverlayPath(inside);
    if (!overlay.empty() && unlink(overlay.c_str()) == 0) return DosOk;
    std::uint16_t attributes = 0;
    if (collection_.Volume) return ContainerAttributes(inside, attributes) == DosOk ? DosAccessDenied : DosFileNotFound;
  }
  std::string path = HostPath(dosPath);
  if (unlink(path.c_str()) != 0) return DosErrorForPath(errno, path);
  return DosOk;
}

void PosixHost::FailWrite(long n, bool shortWrite) {
  writesUntilFailure_ = n > 0 ? n : 0;
  shortWrite_ = shortWrite;
}
