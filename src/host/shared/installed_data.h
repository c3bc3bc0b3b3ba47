// The files installed with PXAVU: its own help, shown where a collection
// has none, and the demo collection the desktop's launcher opens.
#pragma once

#include <string>

class PosixHost;

// The folder that holds them: share/pxavu beside the program in the build
// tree, else where they are installed relative to the program's own folder.
// Empty when neither is there.
std::string InstalledDataFolder();
// Gives the host the installed help for the name pxa.hlp, to be read where
// the current folder has none.
void AddInstalledFiles(PosixHost& host);
