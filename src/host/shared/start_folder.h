// Starting in the collection's folder. The program looks up every file of a
// collection relative to the current folder and along PXAPATH, as a user of
// the machine would have changed to the collection's drive and folder first.
// So a list file named with a folder, and found by that path, makes the host
// start the program in that folder on the bare name; what the user gave
// relative to the folder they were in (PXAPATH entries, COMSPEC, the options'
// files and folders) is made to name the same files from there.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/shared/host_options.h"

struct SearchPathMove {
  std::string Value;                                 // the new PXAPATH (Shift-JIS)
  std::vector<std::pair<char, std::string>> Drives;  // the letters it uses, and their folders
};

// PXAPATH (Shift-JIS) with every entry relative to the current folder
// replaced by a drive letter of its own for that folder, free among `taken`
// and the letters PXAPATH names. The program keeps only the first 20 bytes
// of PXAPATH: an absolute path would rarely fit, a letter always does, and
// an entry as long as the way from the user's folder to the collection's
// is as short as it would be from inside. Empty entries (the root), entries
// with a drive letter and rooted entries stay as they are.
SearchPathMove MoveSearchPath(const std::string& sjisValue, std::vector<char> taken);

// When options name the list file with a folder and it is found there:
// changes to that folder, leaves the bare name as the program's argument and
// moves PXAPATH, COMSPEC and the options' paths to match (the environment of
// this process changes with them). False when the list file is to be looked
// up as given; a folder that cannot be entered is said on standard error.
bool StartInListFolder(HostOptions& options);
// The same for any file named with a folder (the picture of --view): file
// becomes its bare name.
bool StartInFolderOf(std::string& file, HostOptions& options);

// The program's exit code for a list file it did not find.
inline constexpr int ListNotFound = 255;
// The line standard error gets then: the file as it was looked for from the
// current folder, and the PXAPATH folders the program searched (the first
// 20 bytes of PXAPATH).
std::string ListNotFoundLine(const std::string& list);
