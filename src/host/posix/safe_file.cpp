#include "host/posix/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The temporary files being written, as fixed buffers that a signal handler
// can read without allocating.
constexpr int PendingSlots = 16;
constexpr std::size_t PendingPathBytes = 4096;
char Pending[PendingSlots][PendingPathBytes];
volatile sig_atomic_t PendingUsed[PendingSlots];

void NotePending(const std::string& path) {
  if (path.size() >= PendingPathBytes) return;
  for (int i = 0; i < PendingSlots; ++i) {
    if (PendingUsed[i]) continue;
    std::memcpy(Pending[i], path.c_str(), path.size() + 1);
    PendingUsed[i] = 1;
    return;
  }
}

void ForgetPending(const std::string& path) {
  for (int i = 0; i < PendingSlots; ++i) {
    if (PendingUsed[i] && path == Pending[i]) PendingUsed[i] = 0;
  }
}

// The folder part of a path, with its separator ("" for a bare name).
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A target may be replaced when it does not exist, is a regular file, or is
// a link (the link itself is replaced; what it points at stays as it was).
int CheckTarget(const std::string& target) {
  struct stat info;
  if (lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
}

// Holds SIGINT and SIGTERM back while a temporary file is made and noted,
// so that a signal never finds a temporary file it does not know of.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

void SignalHandler(int signal) {
  if (void (*hook)() = SignalExitHook) hook();
  RemovePendingTemporaries();
  _exit(128 + signal);
}

}  // namespace

void (*volatile SignalExitHook)() = nullptr;

int SafeFileBegin(const std::string& target, SafeFile& file) {
  file = SafeFile{};
  if (target.empty() || target.back() == '/') return EISDIR;
  if (int error = CheckTarget(target)) return error;
  std::string pattern = FolderOf(target) + "." + NameOf(target) + ".XXXXXX";
  SignalsHeld held;
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  // mkstemp makes the file for its owner only; a saved file gets the usual
  // permissions, as a plain create would give it, and always stays readable
  // and writable by its owner (a web page's file system reports a umask that
  // would leave it no permission at all).
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, (0666 & ~mask) | S_IRUSR | S_IWUSR);
  file.Fd = fd;
  file.Target = target;
  file.Temporary = pattern;
  NotePending(pattern);
  return 0;
}

int SafeFileWrite(SafeFile& file, const void* bytes, std::size_t count) {
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t written = write(file.Fd, next, count);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    next += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}

int SafeFileCommit(SafeFile& file) {
  int error = 0;
  if (fsync(file.Fd) != 0 && errno != EINVAL) error = errno;
  if (close(file.Fd) != 0 && error == 0 && errno != EINTR) error = errno;
  file.Fd = -1;
  if (error == 0) error = CheckTarget(file.Target);
  if (error == 0 && rename(file.Temporary.c_str(), file.Target.c_str()) != 0) error = errno;
  if (error != 0) unlink(file.Temporary.c_str());
  ForgetPending(file.Temporary);
  return error;
}

int SafeFileWriteWhole(const std::string& target, std::string_view bytes) {
  SafeFile file;
  int error = SafeFileBegin(target, file);
  if (error != 0) return error;
  error = SafeFileWrite(file, bytes.data(), bytes.size());
  if (error == 0) return SafeFileCommit(file);
  SafeFileAbandon(file);
  return error;
}

void SafeFileAbandon(SafeFile& file) {
  if (file.Fd >= 0) close(file.Fd);
  file.Fd = -1;
  if (!file.Temporary.empty()) {
    unlink(file.Temporary.c_str());
    ForgetPending(file.Temporary);
  }
}

void RemovePendingTemporaries() {
  for (int i = 0; i < PendingSlots; ++i) {
    if (PendingUsed[i]) unlink(Pending[i]);
  }
}

void RemoveTemporariesOnSignal() {
  struct sigaction action = {};
  action.sa_handler = SignalHandler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int OpenRegularFile(const std::string& path) {
  // Looked at before the open, so that no device is ever opened; checked
  // again on the descriptor, in case the name changed in between.
  struct stat before;
  if (stat(path.c_str(), &before) != 0) return -1;
  if (!S_ISREG(before.st_mode)) {
    errno = S_ISDIR(before.st_mode) ? EISDIR : ENOENT;
    return -1;
  }
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    bool folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    close(fd);
    errno = folder ? EISDIR : ENOENT;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  int fd = OpenRegularFile(path);
  if (fd < 0) return errno;
  char chunk[16384];
  int error = 0;
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      break;
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
      error = EFBIG;
      break;
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return error;
}
