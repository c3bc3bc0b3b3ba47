// The demo collection: what it holds and how it is written to a folder.
#pragma once

#include <string>

// Writes the whole collection into folder (which must exist); returns false
// with a message on standard error when a file cannot be written.
bool WriteDemoCollection(const std::string& folder);
