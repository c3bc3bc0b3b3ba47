// Console output through DOS, the program's exit and the I/O-error stop.
#include <cstdio>
#include <string>

#include "machine/console.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"

namespace {

// What a DOS error code means, in the line that names the failed file.
const char* DosErrorMeaning(std::uint16_t code) {
  switch (code) {
    case DosFileNotFound: return "file not found";
    case DosPathNotFound: return "path not found";
    case DosTooManyOpenFiles: return "too many open files";
    case DosAccessDenied: return "access denied";
    case DosInvalidHandle: return "invalid handle";
    case DosNotEnoughMemory: return "not enough memory";
    case DosWriteFault: return "write fault";
    case DosReadFault: return "read fault";
    case DosDiskFull: return "disk full";
    default: return "general failure";
  }
}

// The file's path as the program used it, then what went wrong; control
// bytes of the path are shown as "?" so that they steer no console.
std::string FileLine(std::string_view file, std::uint16_t code) {
  if (file.empty()) return {};
  std::string line(file);
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return line + ": " + DosErrorMeaning(code);
}

}  // namespace

void ConsoleWrite(std::string_view bytes) {
  if (!ConsoleWriteBytes(bytes)) IoErrorStop(101, SiteConsoleWrite);
}

void DosConsoleChar(char c) { ConsoleWrite(std::string_view(&c, 1)); }

void DosExit(std::uint8_t code) {
  // DOS closes the files a program leaves open when it ends.
  DosCloseAll();
  throw ProgramExit{code};
}

void IoErrorStop(std::uint16_t code, std::uint32_t site, std::string_view file) {
  char line[48];
  int length = std::snprintf(line, sizeof line, "Runtime error %03u at %04X:%04X.\r\n",
                             static_cast<unsigned>(code), static_cast<unsigned>(site >> 16),
                             static_cast<unsigned>(site & 0xFFFF));
  std::string_view text(line, static_cast<std::size_t>(length));
  // On the text layer the line would vanish with the window: the host's
  // standard output always gets it too. A second failure is not reported.
  Host& host = *Machine().TheHost;
  bool onTextLayer = Console().TextLayerActive;
  ConsoleWriteBytes(text);
  if (onTextLayer) host.WriteStdout(text);
  // Standard error gets the line and the failed file's in every host, for
  // whoever started the program from a desktop or a script.
  std::string fileLine = FileLine(file, code);
  std::string report(text.substr(0, text.size() - 2));
  if (!fileLine.empty()) report += "\n" + SjisToUtf8(fileLine);
  host.WriteStderr(report + "\n");
  host.IoErrorStopped(fileLine);
  DosExit(static_cast<std::uint8_t>(code));
}
