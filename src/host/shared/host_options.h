// Options of the host, given anywhere on the command line ("--" ends them).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/posix/collection_mount.h"

struct HostOptions {
  bool Headless = false;
  std::string ScriptPath;      // --script FILE
  std::string SnapshotDir = ".";  // --snapshots DIR
  unsigned WorkParagraphs = 40000;  // --work-paragraphs N
  bool SoftScroll = false;     // --soft-scroll: system byte 0 selects the software scroll
  std::vector<std::pair<char, std::string>> Drives;  // --drive A=DIR
  long FailWrite = 0;          // --fail-write N: the N-th file write fails (0: never)
  bool ShortWrite = false;     // --short-write: that write writes half and reports no error
  int Scale = 0;               // --scale N, 1..16 (0, the default: largest that fits)
  bool Fullscreen = false;     // --fullscreen
  bool Aspect = false;         // --aspect: 4:3 display
  bool WholeScale = false;     // --integer: whole scale factors only, with black bars
  bool TrustHandlers = false;  // --trust-handlers: the collection's handlers run without asking
  std::string ViewPath;        // --view FILE.pi: that picture alone, in place of a collection
  bool Launcher = false;       // --launcher: started from the desktop; no list file opens the demo
  std::vector<std::string> ProgramArguments;  // the words that are no options, in order
  std::string ListInContainer;  // --list NAME: the list file inside an archive or disk image
  CollectionMount Collection;   // the collection's container and overlay, once opened
};

// Parses argv; on a bad option writes a message to standard error and
// returns false. Sets wantHelp / wantVersion for --help and --version.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, bool& wantHelp, bool& wantVersion);
