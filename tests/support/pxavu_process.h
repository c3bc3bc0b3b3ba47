// The built pxavu run as a child process, as a user runs it: in a folder,
// on arguments and an environment of the test's, with standard input and
// output on /dev/null and standard error kept. A run that has not ended
// within its time is killed and said to have hung.
#pragma once

#include <string>
#include <vector>

struct PxavuProcess {
  int ExitCode = -1;   // -1 when it was killed or died of a signal
  bool TimedOut = false;
  std::string Stderr;
  long PeakKilobytes = 0;  // the most memory it held at once (its maximum resident set)
};

// Runs PXAVU_BINARY_DIR/pxavu with args in folder; environment is all it
// gets (plus ASAN_OPTIONS that keep the sanitizer's leak report quiet).
PxavuProcess RunPxavuProcess(const std::string& folder, const std::vector<std::string>& args,
                             const std::vector<std::string>& environment, int secondsAllowed = 60);
