// Console output through DOS, the program's exit and the I/O-error stop.
#include <cstdio>

#include "machine/console.h"
#include "machine/dos.h"
#include "machine/machine.h"

void ConsoleWrite(std::string_view bytes) {
  if (!ConsoleWriteBytes(bytes)) IoErrorStop(101, SiteConsoleWrite);
}

void DosConsoleChar(char c) { ConsoleWrite(std::string_view(&c, 1)); }

void DosExit(std::uint8_t code) {
  // DOS closes the files a program leaves open when it ends.
  DosCloseAll();
  throw ProgramExit{code};
}

void IoErrorStop(std::uint16_t code, std::uint32_t site) {
  char line[48];
  int length = std::snprintf(line, sizeof line, "Runtime error %03u at %04X:%04X.\r\n",
                             static_cast<unsigned>(code), static_cast<unsigned>(site >> 16),
                             static_cast<unsigned>(site & 0xFFFF));
  std::string_view text(line, static_cast<std::size_t>(length));
  // On the text layer the line would vanish with the window: the host's
  // standard output always gets it too. A second failure is not reported.
  bool onTextLayer = Console().TextLayerActive;
  ConsoleWriteBytes(text);
  if (onTextLayer) Machine().TheHost->WriteStdout(text);
  DosExit(static_cast<std::uint8_t>(code));
}
