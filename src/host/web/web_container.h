// The archives and disk images the page opens as collections: opened by the
// program's own container code (floppy images by its own reader, archives
// through the page's archive library), the list file inside chosen as on
// the command line, and kept by number until a run of another collection
// starts, so that a run started again finds its container as it was.
#pragma once

#include <string>
#include <vector>

#include "host/posix/collection_mount.h"

struct PageContainer {
  CollectionMount Mount;  // the container, its list file's folder inside, the overlay
  std::string ListName;   // the list file (Shift-JIS)
};

enum class ContainerOpen {
  Opened,         // kept as Number
  NoContainer,    // the file is no archive or disk image
  LibraryWanted,  // an archive, and the page's archive library is not loaded yet
  SeveralLists,   // several list files (Lists), none chosen
  Refused,        // Message says why
};

struct ContainerOpening {
  ContainerOpen Result = ContainerOpen::NoContainer;
  int Number = 0;
  std::string Kind;                // "LZH archive", "FAT floppy image", ...
  std::string ListPath;            // the list file's path inside (UTF-8)
  std::string ListBytes;           // its content
  std::vector<std::string> Lists;  // every list file inside (UTF-8 paths)
  std::string Message;             // the refusal's line
  std::vector<std::string> Notes;  // what the container leaves out, a line each
};

// name: the container file in the current folder; choice: the list file
// asked for ("" none); overlay: the folder for what the program writes.
ContainerOpening OpenPageContainer(const std::string& name, const std::string& choice, const std::string& overlay);
// The container kept as number, every other one let go; nullptr when there
// is none of that number.
const PageContainer* KeepPageContainer(int number);
// Lets go of every container (a run of a folder starts).
void ReleasePageContainers();
