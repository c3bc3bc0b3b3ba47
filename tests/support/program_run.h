// Runs the whole program in-process on a small collection made by the test.
//
//   ProgramRun run;                                  // an empty temporary folder
//   WriteCollectionFile(run, "demo.lst", "#\r\ncat01\tA cat\r\n");
//   WriteCollectionFile(run, "cat01.pi", PiBytes);   // pictures as bytes
//   run.Script = "wait 10\nsnap menu.png\n";
//   RunProgram(run, "demo.lst");                     // the DOS command tail
//   EXPECT_EQ(run.ExitCode, 0);
//   std::vector<std::uint8_t> rgb; int width = 0, height = 0;
//   ASSERT_TRUE(ReadSnapshot(run.Snapshots.at(0), rgb, width, height));
//
// The run happens with the collection folder as the current directory (list
// files and pxa.hlp are found relative to it); the previous directory is
// restored afterwards. The environment is only what the test puts in
// run.Environment, so PXAPATH and COMSPEC are unset unless given. After the
// run, the machine (Machine(), Console()), the data area and the work buffer
// stay as the program left them until the next run or until the ProgramRun
// goes; the folder is removed with it. RunProgram may be called again on the
// same folder (for example to see a cached index picture used).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/headless/headless_host.h"

struct ProgramRun {
  ProgramRun();
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The collection folder (host path, absolute).
  std::string Folder;

  // What the next run gets.
  std::string Script;                    // headless script text
  unsigned WorkParagraphs = 40000;       // size of the work buffer
  bool SoftScroll = false;               // system byte that selects the software scroll
  std::vector<std::string> Environment;  // "NAME=value", Shift-JIS
  std::vector<std::pair<char, std::string>> Drives;  // drive letter -> host directory
  long FailWrite = 0;                    // the n-th file write fails (0: none)
  bool ShortWrite = false;               // ... by writing half and reporting success
  void (*BeforeMachineSetUp)() = nullptr;  // called once the list file is read
  bool TrustHandlers = false;            // handlers run (--trust-handlers)

  // What the last run gave.
  int ExitCode = -1;
  std::string Stdout;                  // standard output as UTF-8
  std::string StdoutSjis;              // the same as the program's Shift-JIS bytes
  std::vector<std::string> Snapshots;  // host paths of the snapshots (in Folder/snapshots), in order
  std::unique_ptr<HeadlessHost> Host;  // the host of the last run (still attached to the machine)
};

// Writes a file (name relative to the folder; missing directories are made).
void WriteCollectionFile(ProgramRun& run, std::string_view name, std::string_view bytes);
// Makes a directory in the folder.
void MakeCollectionDirectory(ProgramRun& run, std::string_view name);
// The bytes of a file in the folder; empty when it cannot be read.
std::string ReadCollectionFile(const ProgramRun& run, std::string_view name);
bool CollectionFileExists(const ProgramRun& run, std::string_view name);

// Runs ProgramEntry on commandTail (Shift-JIS) with a headless host on
// run.Script; fills the results and returns the exit code. A script that does
// not parse fails the test and returns -1.
int RunProgram(ProgramRun& run, std::string_view commandTail);

// Reads a snapshot (or any 8-bit RGB PNG) into rows of RGB bytes.
bool ReadSnapshot(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height);
