// The codec's results in words: its own refusals and the DOS errors of the
// file operations it makes.
#include "pi/pi_result_text.h"

#include "machine/dos.h"
#include "pi/pi_format.h"

// Maps a result code to a fixed phrase; a code without a case falls through to its decimal number,
// so PiOk would read "DOS error 0" and callers should test for success first. The size limits are
// written out in the text, so a change to PiMinWidth or PiMaxWidth must be repeated here.
std::string PiResultText(std::int16_t result) {
  switch (result) {
    case PiNotPi: return "not a Pi file";
    case PiNotSixteenColour: return "not a sixteen-colour picture (Planes is not 4)";
    case PiBadSize: return "its size is outside what the codec handles (width 8..1280, height 1..65535)";
    case PiHeaderTooLong: return "its header is too long to read";
    case DosFileNotFound: return "file not found";
    case DosPathNotFound: return "its folder does not exist";
    case DosAccessDenied: return "permission denied";
    case DosTooManyOpenFiles: return "too many open files";
    case DosNotEnoughMemory: return "not enough memory";
    case DosWriteFault: return "write fault";
    case DosReadFault: return "read fault";
    case DosDiskFull: return "no space left on the disk";
    default: return "DOS error " + std::to_string(result);
  }
}
