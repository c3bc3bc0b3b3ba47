// pitool's import command is the module pitool-import.so, which pitool opens
// only to import (pitool_module.cpp): the module brings libvips and its
// libraries, which no other command needs. These are the module's entry
// points, which pitool looks up by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The import command, given the arguments after "import"; the exit code.
extern "C" int PitoolImportCommand(const std::vector<std::string>& args);
inline constexpr char ImportCommandEntry[] = "PitoolImportCommand";

// What catalogue --import asks of import.
struct FolderImport {
  std::string Folder;
  std::uint64_t MaxMemory = 0;  // bytes the pictures being read at once may take
};

// Imports every picture of the folder that is not a Pi picture and has not
// been imported yet (for catalogue --import); the exit code.
extern "C" int PitoolImportFolder(const FolderImport& request);
inline constexpr char ImportFolderEntry[] = "PitoolImportFolder";

// pitool's side: the same through the module, or a refusal saying why the
// module could not be opened.
int ImportFolder(const FolderImport& request);
