// The POSIX host's files and standard streams, with errno mapped to the DOS
// error codes the program expects.
#include "host/posix/posix_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix/terminal_text.h"
#include "machine/dos.h"

PosixHost::PosixHost() = default;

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
  std::string path = HostPath(dosPath);
  int fd = access == FileAccess::Read ? OpenRegularFile(path)
                                      : OpenRegularFileToWrite(path, access == FileAccess::Write ? O_WRONLY : O_RDWR);
  // A folder gives EISDIR, which is DOS's access denied; anything else that
  // is not a regular file is not found.
  std::uint16_t error = fd < 0 ? DosErrorForPath(errno, path) : std::uint16_t{DosOk};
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
  std::string path = HostPath(dosPath);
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
  std::string path = HostPath(dosPath);
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    std::uint16_t error = DosErrorForPath(errno, path);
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
  std::string path = HostPath(dosPath);
  if (unlink(path.c_str()) != 0) return DosErrorForPath(errno, path);
  return DosOk;
}

void PosixHost::FailWrite(long n, bool shortWrite) {
  writesUntilFailure_ = n > 0 ? n : 0;
  shortWrite_ = shortWrite;
}
