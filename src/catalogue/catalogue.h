// The list file reader. The Catalogue tables themselves live in the data area.
#pragma once

#include <string_view>

#include "base/data_area.h"

// Reads the list file at path (already found) into the Catalogue. A failure
// to open, read or close it ends the program through the I/O-error stop.
void ParseListFile(std::string_view path);
