// The entry of the window host: runs the whole program with its screen in a
// window, which opens once the list file has been read.
#include "host/sdl/sdl_host.h"

#include <csignal>
#include <cstdlib>

#include "base/data_area.h"
#include "base/shut_down.h"
#include "host/sdl/sdl_window.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/sjis.h"
#include "menu/menu_commands.h"
#include "shell/startup.h"

namespace {

SdlHost* WindowHost = nullptr;
std::string ViewedPicture;  // the picture of --view, for the title

// Called by the start-up right before the machine set-up.
void OpenTheWindow() {
  // Ctrl+C and a kill become the window's quit event, as its close box is
  // (SDL takes the two signals only where no handler is set): the quit runs
  // the shut-down, and a file still being written is dropped on the way.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  std::string error;
  if (!WindowHost->OpenWindow(ViewedPicture.empty() ? SjisToUtf8(ListPath.View()) : ViewedPicture, error)) {
    WindowHost->WriteStderr("pxavu: cannot open a window: " + error + " (try --headless)\n");
    DosExit(1);
  }
}

// Closing the window is the quit command: from the menu loop through the
// button command, as the quit button would; before the menu came up (while
// the opening pictures run) straight through the shut-down.
void QuitFromWindow(bool menuRunning) {
  if (menuRunning) ButtonCommand(4);
  ShutDown();
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

bool DisplayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

int RunInWindow(const HostOptions& options, std::string_view commandTail) {
  SdlHost host(options);
  host.SetCloseHandler(QuitFromWindow);
  MachineReset(&host, options.SoftScroll ? SoftScrollSystemByte : DefaultSystemByte);
  ResetDataArea();
  ConsoleReset();
  TheStartupOptions.WorkParagraphs = options.WorkParagraphs;
  TheStartupOptions.BeforeMachineSetUp = OpenTheWindow;
  WindowHost = &host;
  ViewedPicture = options.ViewPath;
  int code = 0;
  try {
    if (options.ViewPath.empty()) ProgramEntry(commandTail);
    PictureViewEntry(commandTail);
  } catch (const ProgramExit& exit) {
    code = exit.Code;
  }
  WindowHost = nullptr;
  TheStartupOptions.BeforeMachineSetUp = nullptr;
  Machine().TheHost = nullptr;
  return code;
}
