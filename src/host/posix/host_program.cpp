#include "host/posix/host_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "host/posix/safe_file.h"

namespace {

constexpr auto KillDelay = std::chrono::seconds(2);
constexpr auto KillWait = std::chrono::seconds(1);
constexpr std::size_t LingeringLimit = 8;

// The group of the program running now, for a signal that ends the host.
volatile sig_atomic_t RunningGroup = 0;

// Async-signal-safe: the program goes with the host.
void EndRunningGroup() {
  pid_t group = RunningGroup;
  if (group > 0) kill(-group, SIGTERM);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeProgram(const char* path, char* const* argv, int input, int output, int report) {
  setpgid(0, 0);
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGQUIT, SIGCHLD}) sigaction(signal, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  dup2(input, 0);
  dup2(output, 1);
  dup2(output, 2);
  for (int fd = 0; fd <= 2; ++fd) fcntl(fd, F_SETFD, 0);
  execv(path, argv);
  int error = errno;
  ssize_t ignored = write(report, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// The state and process group of a process, from /proc/PID/stat: the
// fields after the command's closing parenthesis.
bool StateAndGroup(const char* pid, char& state, long& group) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[512];
  ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  if (got <= 0) return false;
  text[got] = '\0';
  const char* after = std::strrchr(text, ')');
  long parent = 0;
  return after != nullptr && std::sscanf(after + 1, " %c %ld %ld", &state, &parent, &group) == 3;
}

// True when a process of the group is still running (not a zombie); where
// there is no /proc to tell, any member counts.
bool GroupHasLiveMember(pid_t group) {
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return true;
  bool live = false;
  while (dirent* entry = readdir(processes)) {
    char state = 0;
    long memberOf = 0;
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    if (StateAndGroup(entry->d_name, state, memberOf) && memberOf == group && state != 'Z') {
      live = true;
      break;
    }
  }
  closedir(processes);
  return live;
}

void CloseAll(std::initializer_list<int> fds) {
  for (int fd : fds) {
    if (fd >= 0) close(fd);
  }
}

// True when the child reported a failed exec through the pipe, which closes
// unread when the exec succeeds.
bool ExecFailed(int report) {
  int error = 0;
  ssize_t got;
  do {
    got = read(report, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report);
  return got != 0;
}

}  // namespace

HostProgram::~HostProgram() {
  if (Running()) {
    kill(-child_, SIGKILL);
    if (!reaped_) waitpid(child_, nullptr, WNOHANG);
    RunningGroup = 0;
  }
  if (pipe_ >= 0) close(pipe_);
  for (int fd : lingering_) close(fd);
}

bool HostProgram::Start(const std::string& path, const std::vector<std::string>& arguments) {
  if (Running() || arguments.empty()) return false;
  DrainLingering();
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int output[2] = {-1, -1}, report[2] = {-1, -1};
  int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (input < 0 || pipe2(output, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0) {
    CloseAll({input, output[0], output[1], report[0], report[1]});
    return false;
  }
  SignalExitHook = EndRunningGroup;
  pid_t child = fork();
  if (child == 0) BecomeProgram(path.c_str(), argv.data(), input, output[1], report[1]);
  CloseAll({input, output[1], report[1]});
  if (child < 0) {
    CloseAll({output[0], report[0]});
    return false;
  }
  setpgid(child, child);  // as the child does, so that no signal can come before it
  if (ExecFailed(report[0])) {
    waitpid(child, nullptr, 0);
    close(output[0]);
    return false;
  }
  fcntl(output[0], F_SETFL, fcntl(output[0], F_GETFL) | O_NONBLOCK);
  child_ = child;
  reaped_ = false;
  pipe_ = output[0];
  ending_ = false;
  started_ = std::chrono::steady_clock::now();
  ++serial_;
  RunningGroup = child;
  return true;
}

void HostProgram::ReadInto(char* buffer, std::size_t capacity, std::size_t& count) {
  count = 0;
  if (pipe_ < 0 || capacity == 0) return;
  ssize_t got;
  do {
    got = read(pipe_, buffer, capacity);
  } while (got < 0 && errno == EINTR);
  if (got > 0) {
    count = static_cast<std::size_t>(got);
  } else if (got == 0 || errno != EAGAIN) {
    close(pipe_);
    pipe_ = -1;
  }
}

// Reaps the leader once it has ended.
bool HostProgram::LeaderEnded() {
  if (!reaped_) {
    pid_t got;
    do {
      got = waitpid(child_, nullptr, WNOHANG);
    } while (got < 0 && errno == EINTR);
    reaped_ = got == child_ || (got < 0 && errno == ECHILD);
  }
  return reaped_;
}

// No process of the group runs any more. A member that has ended but waits
// for whoever adopted it to reap it runs nothing and counts as gone. (The
// group's number stays its own while any member is left, so that no other
// group can be taken for it.)
bool HostProgram::GroupGone() const {
  if (kill(-child_, 0) != 0 && errno == ESRCH) return true;
  return !GroupHasLiveMember(child_);
}

bool HostProgram::Output(char* buffer, std::size_t capacity, std::size_t& count) {
  count = 0;
  DrainLingering();
  if (!Running()) return false;
  ReadInto(buffer, capacity, count);
  if (count > 0) return true;
  if (ending_) {
    if (LeaderEnded() && GroupGone()) {
      Finish();
      return false;
    }
    // SIGKILL once the two seconds are up; its work takes a moment (what
    // cannot die at once, stuck in the kernel, is not waited for longer than
    // another second).
    auto now = std::chrono::steady_clock::now();
    if (now < killAt_) return true;
    kill(-child_, SIGKILL);
    if (now < killAt_ + KillWait) return true;
    Finish();
    return false;
  }
  if (!LeaderEnded()) return true;
  // What it wrote just before it ended may have come after the read above.
  ReadInto(buffer, capacity, count);
  if (count > 0) return true;
  Finish();
  return false;
}

void HostProgram::Finish() {
  if (pipe_ >= 0) {
    if (lingering_.size() == LingeringLimit) {
      close(lingering_.front());
      lingering_.erase(lingering_.begin());
    }
    lingering_.push_back(pipe_);
    pipe_ = -1;
  }
  child_ = -1;
  ending_ = false;
  RunningGroup = 0;
}

void HostProgram::End() {
  if (!Running() || ending_) return;
  kill(-child_, SIGTERM);
  ending_ = true;
  killAt_ = std::chrono::steady_clock::now() + KillDelay;
}

void HostProgram::Wait(int milliseconds) const {
  if (milliseconds <= 0) return;
  if (pipe_ < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  pollfd ready = {pipe_, POLLIN, 0};
  poll(&ready, 1, milliseconds);
}

std::chrono::steady_clock::duration HostProgram::Age() const {
  return Running() ? std::chrono::steady_clock::now() - started_ : std::chrono::steady_clock::duration{};
}

void HostProgram::DrainLingering() {
  char scrap[4096];
  for (std::size_t i = 0; i < lingering_.size();) {
    ssize_t got = 0;
    for (int reads = 0; reads < 16 && (got = read(lingering_[i], scrap, sizeof scrap)) > 0; ++reads) {
    }
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
      close(lingering_[i]);
      lingering_.erase(lingering_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}
