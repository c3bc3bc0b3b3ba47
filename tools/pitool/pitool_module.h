// pitool's import command is the module pitool-import.so, which pitool opens
// only to import (pitool_module.cpp): the module brings libvips and its
// libraries, which no other command needs. These are the module's entry
// points, which pitool looks up by name.
#pragma once

#include <string>
#include <vector>

// The import command, given the arguments after "import"; the exit code.
extern "C" int PitoolImportCommand(const std::vector<std::string>& args);
inline constexpr char ImportCommandEntry[] = "PitoolImportCommand";

// Imports every picture of `folder` that is not a Pi picture and has no Pi
// picture of the same name yet (for catalogue --import); the exit code.
extern "C" int PitoolImportFolder(const std::string& folder);
inline constexpr char ImportFolderEntry[] = "PitoolImportFolder";

// pitool's side: the same through the module, or a refusal saying why the
// module could not be opened.
int ImportFolder(const std::string& folder);
