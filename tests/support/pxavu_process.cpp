/*
 * Starts the pxavu binary with fork and execve, then follows it from a single polling loop that
 * collects its output, sends the optional signal, reaps it and enforces the time limit. The parent
 * must close its copies of the write ends after the fork, or the end of the output would not be
 * seen. Drain marks a finished stream with -1, which is how the loop knows the output is complete.
 * If the streams cannot be opened, no child is started and the results keep their initial values.
 */
#include "support/pxavu_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// The read ends the parent drains, and the descriptors the child gets.
struct Streams {
  // -1 stands for no descriptor or one already closed. On a terminal ErrRead is -1 from the start,
  // as both outputs arrive through OutRead.
  int OutRead = -1, ErrRead = -1;
  int OutWrite = -1, ErrWrite = -1;
};

bool OpenStreams(bool terminal, Streams& streams) {
  if (terminal) {
    int master = -1, slave = -1;
    termios settings{};
    cfmakeraw(&settings);
    // cfmakeraw has just cleared output processing; with it back on, a newline from the program
    // reaches Stdout as CR LF.
    settings.c_oflag |= OPOST | ONLCR;  // as a terminal sets it up
    if (openpty(&master, &slave, nullptr, &settings, nullptr) != 0) return false;
    streams = {master, -1, slave, slave};
    return true;
  }
  int out[2], err[2];
  if (pipe(out) != 0) return false;
  if (pipe(err) != 0) return false;
  streams = {out[0], err[0], out[1], err[1]};
  return true;
}

// Reads what is there (the descriptor does not block); closes the stream
// at its end (a terminal whose last writer went gives EIO).
void Drain(int& fd, std::string& into) {
  char buffer[4096];
  while (fd >= 0) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
      return;
    } else {
      close(fd);
      fd = -1;
    }
  }
}

}  // namespace

void RunPxavuProcess(PxavuProcess& run) {
  const std::string pxavu = std::string(PXAVU_BINARY_DIR) + "/pxavu";
  Streams streams;
  if (!OpenStreams(run.Terminal, streams)) return;
  std::vector<std::string> args = {pxavu};
  args.insert(args.end(), run.Arguments.begin(), run.Arguments.end());
  std::vector<std::string> env = run.Environment;
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<char*> argv, envp;
  // The pointers lead into the strings of args and env, so both vectors must be complete by now:
  // growing them later could move the strings.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t child = fork();
  if (child == 0) {
    if (run.Terminal) setsid();
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // process.
    if (!run.Folder.empty() && chdir(run.Folder.c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(streams.OutWrite, 1);
    dup2(streams.ErrWrite, 2);
    execve(pxavu.c_str(), argv.data(), envp.data());
    // Says why on the run's standard error, so that a failed start is told
    // apart from the program's own exit code 127.
    const char* reason = strerror(errno);
    ssize_t ignored = write(2, "execve: ", 8);
    ignored = write(2, reason, strlen(reason));
    (void)ignored;
    _exit(127);
  }
  close(streams.OutWrite);
  // On a terminal both write ends are the same descriptor, which must be closed only once.
  if (streams.ErrWrite != streams.OutWrite) close(streams.ErrWrite);

  for (int fd : {streams.OutRead, streams.ErrRead}) {
    // Drain reads until nothing is left, so a blocking descriptor would stall the loop and the
    // deadline would go unchecked.
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::seconds(run.Seconds);
  Clock::time_point endedAt;
  int status = 0;
  bool ended = false;
  rusage usage{};
  for (;;) {
    // poll skips negative descriptors, so once both streams are closed this is just a 10 ms pause
    // between checks.
    pollfd fds[2] = {{streams.OutRead, POLLIN, 0}, {streams.ErrRead, POLLIN, 0}};
    poll(fds, 2, 10);
    Drain(streams.OutRead, run.Stdout);
    Drain(streams.ErrRead, run.Stderr);
    // Sent only before the child is reaped, since its process number may be reused afterwards;
    // clearing Signal makes it a single shot.
    if (!ended && run.Signal != 0 && access(run.SignalWhenExists.c_str(), F_OK) == 0) {
      kill(child, run.Signal);
      run.Signal = 0;
    }
    if (!ended && wait4(child, &status, WNOHANG, &usage) == child) {
      ended = true;
      endedAt = Clock::now();
    }
    // What the program left running may hold the streams open a while.
    bool drained = streams.OutRead < 0 && streams.ErrRead < 0;
    if (ended && (drained || Clock::now() > endedAt + std::chrono::seconds(1))) break;
    if (!ended && Clock::now() > deadline) {
      kill(child, SIGKILL);
      // After SIGKILL a blocking wait is short, and it fills usage so that the peak memory is
      // known for a timed-out run too.
      wait4(child, &status, 0, &usage);
      run.TimedOut = true;
      break;
    }
  }
  for (int fd : {streams.OutRead, streams.ErrRead}) {
    if (fd >= 0) close(fd);
  }
  // A child ended by a signal has no exit code, so ExitCode keeps the value it came with.
  if (!run.TimedOut && WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
  run.PeakKilobytes = usage.ru_maxrss;
}

PxavuProcess RunPxavuProcess(const std::string& folder, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment) {
  PxavuProcess run;
  run.Folder = folder;
  run.Arguments = arguments;
  run.Environment = environment;
  RunPxavuProcess(run);
  return run;
}
