// The pxavu child process of the tests; see pxavu_process.h.
#include "support/pxavu_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

PxavuProcess RunPxavuProcess(const std::string& folder, const std::vector<std::string>& args,
                             const std::vector<std::string>& environment, int secondsAllowed) {
  const std::string pxavu = std::string(PXAVU_BINARY_DIR) + "/pxavu";
  char errors[] = "/tmp/pxavu-stderr-XXXXXX";
  int errorFd = mkstemp(errors);
  std::vector<std::string> argv = {pxavu};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = environment;
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(errorFd, 2);
    std::vector<char*> argp, envp;
    for (std::string& arg : argv) argp.push_back(arg.data());
    argp.push_back(nullptr);
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    execve(pxavu.c_str(), argp.data(), envp.data());
    _exit(127);
  }
  PxavuProcess run;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(secondsAllowed);
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      run.TimedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!run.TimedOut && WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
  run.PeakKilobytes = usage.ru_maxrss;
  std::ifstream in(errors, std::ios::binary);
  run.Stderr.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  close(errorFd);
  unlink(errors);
  return run;
}
