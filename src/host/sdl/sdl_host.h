// The SDL2 window host.
#pragma once

#include <string_view>

#include "host/shared/host_options.h"

// True when a display is there (DISPLAY or WAYLAND_DISPLAY).
bool DisplayAvailable();
// Runs the program on commandTail in a window; returns the exit code.
int RunInWindow(const HostOptions& options, std::string_view commandTail);
