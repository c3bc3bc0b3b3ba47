/*
 * Checks what kind of file a path names, reads the start of inputs and writes outputs through a
 * SafeFile, turning errno values into text for the user. An output passes through BeginOutput,
 * then WriteOutput as often as needed, then CommitOutput, and each step may follow only when the
 * one before returned true. The caller's SafeFile carries the state between them.
 */
#include "pitool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Why an existing file of this kind is no file to read or replace; "" for
// a regular file.
std::string KindProblem(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return {};
  if (S_ISDIR(info.st_mode)) return "is a folder";
  return "is not a regular file (a device, FIFO or socket)";
}

}  // namespace

std::string ErrnoText(int error) {
  switch (error) {
    case ENOENT: return "no such file or folder";
    case ENOTDIR: return "a folder of the path is a file";
    case EACCES:
    case EPERM: return "permission denied";
    case ENOSPC:
    case EDQUOT: return "no space left on the disk";
    case EFBIG: return "the file is larger than the system allows";
    case EROFS: return "the disk is read-only";
    case EISDIR: return "is a folder";
    case ELOOP: return "a symbolic link that loops";
    case ENAMETOOLONG: return "the name is too long";
    case EIO: return "input/output error";
    default: return std::strerror(error);
  }
}

std::string InputProblem(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return KindProblem(info);
  // Saved at once, since the lstat below can overwrite errno.
  int error = errno;
  if (error == ELOOP) return "is a symbolic link that loops";
  // stat follows links and lstat does not, so a name that only lstat finds is a link whose target
  // is missing.
  if (error == ENOENT && lstat(path.c_str(), &info) == 0) return "is a symbolic link to a missing file";
  if (error == ENOENT || error == ENOTDIR) return "file not found";
  return ErrnoText(error);
}

int ReadStart(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  int fd = OpenRegularFile(path);
  if (fd < 0) return errno;
  bytes.resize(maxBytes);
  std::size_t done = 0;
  int error = 0;
  // One read may deliver less than asked, so the loop goes on until maxBytes, end of file or an
  // error. With maxBytes 12 and a 5-byte file, the reads return 5 and then 0, and bytes is cut to
  // 5 with error 0. After an error, bytes keeps what had arrived before it.
  while (done < maxBytes) {
    ssize_t got = read(fd, bytes.data() + done, maxBytes - done);
    // A signal interrupted the read before any data came, so it is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  close(fd);
  bytes.resize(done);
  return error;
}

bool BeginOutput(const std::string& target, SafeFile& file, std::string& reason) {
  // A link is followed for this check: a link to a device or a folder is
  // refused as the device or folder would be, so that no such link (say
  // /dev/stdout) is ever replaced.
  struct stat info;
  // reason must be empty on entry: for a target that does not exist yet it is left untouched, and
  // the next line takes any text in it as a refusal.
  if (stat(target.c_str(), &info) == 0) reason = KindProblem(info);
  if (!reason.empty()) return false;
  int error = SafeFileBegin(target, file);
  if (error == 0) return true;
  // These two cases repeat the wording of KindProblem, so a refusal reads the same whichever check
  // finds it.
  if (error == EISDIR) {
    reason = "is a folder";
  } else if (error == EEXIST) {
    reason = "is not a regular file (a device, FIFO or socket)";
  } else if (error == ENOENT) {
    reason = "cannot write: its folder does not exist";
  } else {
    reason = "cannot write: " + ErrnoText(error);
  }
  return false;
}

bool WriteOutput(SafeFile& file, const void* bytes, std::size_t count, std::string& reason) {
  int error = SafeFileWrite(file, bytes, count);
  if (error == 0) return true;
  SafeFileAbandon(file);
  reason = "cannot write: " + ErrnoText(error);
  return false;
}

bool CommitOutput(SafeFile& file, std::string& reason) {
  int error = SafeFileCommit(file);
  if (error == 0) return true;
  reason = error == EISDIR   ? "is a folder"
           : error == EEXIST ? "is not a regular file (a device, FIFO or socket)"
                             : "cannot write: " + ErrnoText(error);
  return false;
}

bool WriteWholeFile(const std::string& target, const std::string& bytes, std::string& reason) {
  SafeFile file;
  // The && chain stops at the first failure, leaving that step's reason for the caller.
  return BeginOutput(target, file, reason) && WriteOutput(file, bytes.data(), bytes.size(), reason) &&
         CommitOutput(file, reason);
}
