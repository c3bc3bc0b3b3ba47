// Program start-up and shut-down.
#pragma once

#include <string_view>

// Runs the program on a DOS command tail; leaves only through ProgramExit.
[[noreturn]] void ProgramEntry(std::string_view commandTail);
// Shows the one picture name + ".pi" (of the current folder) as an opened
// item's picture is shown, faded in, scrolled in and panned, until the user
// closes it; then the machine is restored. Exit code 0, or 1 when it cannot
// be shown.
[[noreturn]] void PictureViewEntry(std::string_view name);

// Host options that shape the emulated PC before the program starts.
struct StartupOptions {
  unsigned WorkParagraphs = 40000;  // size of WorkBuffer
  // Called once right before the machine set-up (after the list file has
  // been read): the window host opens its window here; a host without a
  // display ends the program here.
  void (*BeforeMachineSetUp)() = nullptr;
};
inline StartupOptions TheStartupOptions;
