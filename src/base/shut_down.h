// The shut-down: undoes the machine set-up of the start-up and ends the
// program with exit code 0 (or the code given). The quit command and the
// window's close box end here, so it lives below the menus and the shell.
#pragma once

#include <cstdint>

[[noreturn]] void ShutDown(std::uint8_t exitCode = 0);
