// Runs the real pxavu program in a child process, as a user would start it:
// its own arguments, environment and folder, standard input /dev/null, and
// standard output and error through pipes, or both on a pseudo-terminal. A
// run that takes too long is killed and said to have timed out.
//
//   PxavuProcess run;
//   run.Folder = collection;
//   run.Arguments = {"--headless", "--script", script, "pxavu.lst"};
//   run.Environment = {"COMSPEC=" + shim};
//   RunPxavuProcess(run);
//   EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
#pragma once

#include <string>
#include <vector>

struct PxavuProcess {
  std::vector<std::string> Arguments;    // after the program's name
  std::vector<std::string> Environment;  // the whole environment of the run
  std::string Folder;                    // its current folder
  bool Terminal = false;                 // standard output and error on a pseudo-terminal
  int Seconds = 60;                      // after that it has hung
  // Once this file exists (say, written by a handler), the run gets Signal.
  std::string SignalWhenExists;
  int Signal = 0;

  int ExitCode = -1;
  bool TimedOut = false;
  long PeakKilobytes = 0;  // the most memory it held at once (its largest resident set)
  std::string Stdout;  // with Terminal: everything the terminal got
  std::string Stderr;
};

void RunPxavuProcess(PxavuProcess& run);
// The same for a run of arguments in folder with that environment.
PxavuProcess RunPxavuProcess(const std::string& folder, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment);
