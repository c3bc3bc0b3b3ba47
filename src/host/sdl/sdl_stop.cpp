// The window host at an I/O-error stop: the window stays up, its text layer
// showing the runtime error line and the line that names the failed file,
// until a key, a mouse button or the close box; only then does the program
// end. Started from a desktop, the user would otherwise see the window vanish.
#include "host/sdl/sdl_window.h"
#include "host/shared/stop_screen.h"
#include "machine/console.h"
#include "machine/machine.h"

void SdlHost::IoErrorStopped(std::string_view fileLine) {
  // Before the text layer is set up (or after it is given back) the lines
  // went to standard output, and there is nothing in the window to keep.
  if (window_ == nullptr || !Console().TextLayerActive) return;
  if (!fileLine.empty()) ConsoleWriteBytes(fileLine);
  DimScreenForStop();
  SetTitle("stopped: press a key to close");
  WaitForDismissal();
}

// Input from before the stop does not count: a key still on its way from
// the press that led here would close the window before anyone saw it.
void SdlHost::WaitForDismissal() {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEBUTTONUP);
  Present();
  SDL_Event event;
  while (SDL_WaitEvent(&event) == 1) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_MOUSEBUTTONDOWN:
        return;
      case SDL_KEYDOWN:
        if (event.key.repeat == 0) return;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return;
        Present();  // exposed, resized or moved
        break;
      default:
        break;
    }
  }
}
