/*
 * Resets pointer, console, screen and keyboard, then closes files and exits.
 */
#include "base/shut_down.h"

#include <cstdint>

#include "base/input.h"
#include "machine/dos.h"
#include "machine/machine.h"

namespace {

constexpr std::uint16_t KeyboardNormalMode = 0x0300;

}  // namespace

void ShutDown(std::uint8_t exitCode) {
  HidePointer();
  MouseEnd();
  ConsoleWrite("\x1b[0v");
  // Selected first, so that the clear empties page 0 before it shows.
  GraphicsSelectDrawPage(0);
  GraphicsClearDrawPage();
  GraphicsSelectDisplayPage(0);
  KeyboardSetMode(KeyboardNormalMode);
  DosCloseAll();
  DosExit(exitCode);
}
