// The screen as the user sees it, saved as a picture: the headless host's
// snapshots and the window's screenshots.
#pragma once

#include <string>

// Writes the screen (pointer left out) as a 640x400 RGB PNG; returns false
// on failure.
bool WriteScreenSnapshot(const std::string& path);
