// The POSIX host's programs and environment: a DOS program run with its
// command tail as arguments, and the process environment in code page 932.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix/posix_host.h"
#include "machine/dos.h"
#include "machine/sjis.h"

extern char** environ;

namespace {

// The words of a command tail, split at runs of blanks and tabs as a DOS C
// runtime splits them: there is no quoting.
std::vector<std::string> TailWords(std::string_view tail) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < tail.size() && tail[i] != ' ' && tail[i] != '\t') ++i;
    if (i > start) words.push_back(SjisToUtf8(tail.substr(start, i - start)));
  }
  return words;
}

// Waits for the child; true when it ran (exec succeeded), whatever its exit.
bool WaitForChild(pid_t child, int reportFd) {
  int execError = 0;
  ssize_t got;
  do {
    got = read(reportFd, &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  close(reportFd);
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return got == 0;
}

}  // namespace

std::uint16_t PosixHost::Execute(std::string_view dosProgram, std::string_view tail) {
  if (!HostCanName(dosProgram) || tail.find('\0') != std::string_view::npos) return DosFileNotFound;
  std::string program = HostPath(dosProgram);
  std::vector<std::string> words = TailWords(tail);
  HandlerCopy copy;  // a container's file, copied out while the handler runs
  if (!words.empty()) HandContainerFile(tail, words.back(), copy);
  std::vector<char*> argv;
  argv.push_back(program.data());
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // The child reports a failed exec through a pipe that closes on success.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return DosFileNotFound;
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return DosFileNotFound;
  }
  if (child == 0) {
    close(report[0]);
    execv(program.c_str(), argv.data());
    int error = errno;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  return WaitForChild(child, report[0]) ? DosOk : DosFileNotFound;
}

const std::vector<std::string>& PosixHost::Environment() {
  if (environmentSet_) return environment_;
  environment_.clear();
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment_.push_back(Utf8ToSjis(*entry));
  }
  return environment_;
}

void PosixHost::SetEnvironment(std::vector<std::string> environment) {
  environment_ = std::move(environment);
  environmentSet_ = true;
}
