// The pxavu command: host options, then the program on its list file (or
// one picture), in a window, headless on a script, or (without a display)
// only as far as the list file.
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "base/data_area.h"
#include "host/headless/headless_host.h"
#include "host/posix/collection_open.h"
#include "host/posix/safe_file.h"
#include "host/sdl/sdl_host.h"
#include "host/shared/host_options.h"
#include "host/shared/installed_data.h"
#include "host/shared/start_folder.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "shell/startup.h"

namespace {

constexpr const char* HelpText =
    "usage: pxavu [OPTION...] LISTFILE | ARCHIVE | DISKIMAGE\n"
    "       pxavu --view FILE.pi [OPTION...]\n"
    "Shows the picture collection described by LISTFILE (from its own folder\n"
    "when it is named with one), the one inside an archive (LZH, ZIP, 7z, CAB,\n"
    "RAR, tar), a CD image (ISO, BIN/CUE) or a floppy image, read-only (its menu\n"
    "pages are cached under ~/.cache/pxavu), or one Pi picture.\n"
    "\n"
    "Options (anywhere; -- ends them):\n"
    "  --view FILE.pi        show that picture alone, until a click or a key\n"
    "  --launcher            started from the desktop: no LISTFILE opens the demo\n"
    "  --headless            no window: input from a script, a virtual clock\n"
    "  --script FILE         the script of a headless run\n"
    "  --snapshots DIR       where the script's snapshots go (default: .)\n"
    "  --work-paragraphs N   the picture work buffer, in 16-byte paragraphs (default 40000)\n"
    "  --soft-scroll         the machine asks for the software scroll\n"
    "  --drive X=DIR         drive letter X: stands for DIR (default: /)\n"
    "  --list NAME           the list file to show of several inside an archive or image\n"
    "  --fail-write N        the N-th file write fails (testing)\n"
    "  --short-write         that write writes half and reports no error (testing)\n"
    "  --scale N             window scale 1..16 (default: most of the desktop)\n"
    "  --fullscreen          start in fullscreen\n"
    "  --aspect              show the screen at 4:3\n"
    "  --integer             whole scale factors only, with black bars around\n"
    "  --trust-handlers      run the list file's handlers (the programs it names for\n"
    "                        some files) without asking; without it a headless run\n"
    "                        runs none, and the window asks first\n"
    "  --help, --version\n"
    "\n"
    "Keys in the window:\n"
    "  arrow keys             up, down, left, right (in a large picture: pan)\n"
    "  Space, Return, keypad Enter  select; close a picture or a document\n"
    "  Escape                 close a picture, a document or the help; stop the\n"
    "                         slideshow; in the menu: quit\n"
    "  F1 or Page Up          previous page\n"
    "  F2 or Page Down        next page\n"
    "  F3 or S                slideshow\n"
    "  F4 or H                help (the collection's pxa.hlp, else PXAVU's own)\n"
    "  F5                     quit (so does closing the window)\n"
    "  F11 or Alt+Enter       fullscreen\n"
    "  F12                    screenshot, pxavu-YYYYMMDD-HHMMSS.png in the current directory\n"
    "Mouse: the left button opens an item or presses a button; in a large picture\n"
    "moving pans, the left button pans down-left, the right button up-right; both\n"
    "buttons close a picture or a document.\n"
    "\n"
    "Handlers: before the collection's first handler runs, the window shows the\n"
    "list file's handler lines and asks: Run (Return or Y) or Don't run (Escape\n"
    "or N). Run is remembered for this list file and exactly these lines in\n"
    "$XDG_STATE_HOME/pxavu/handlers-agreed (default ~/.local/state/pxavu/); delete\n"
    "that file to be asked again. A handler's output shows on the screen; Escape\n"
    "or closing the window ends it.\n"
    "\n"
    "Script lines of a headless run ('#' starts a comment):\n"
    "  wait N | move X Y | motion DX DY | down|up|click left|right\n"
    "  hold|release|press up|down|left|right|space|return|0xNN\n"
    "  type pf1..pf5|escape|0xNN | snap NAME.png\n"
    "  (while a handler runs, type escape ends it)\n"
    "\n"
    "Exit codes: 0 quit, 255 list file not found, 1 no display (or --view's picture\n"
    "cannot be shown), 2 wrong option or script, 124 the script ran out, 101 a\n"
    "console write failed, 130/143 Ctrl+C or a kill (headless), else the DOS error\n"
    "of a failed file operation (2 not found, 5 access denied, ...).\n";

constexpr const char* NoDisplayLine =
    "pxavu: no display (DISPLAY or WAYLAND_DISPLAY is not set); run with --headless --script FILE\n";

// The program's parameters as one DOS command tail in Shift-JIS.
std::string CommandTail(const HostOptions& options) {
  std::string tail;
  for (const std::string& word : options.ProgramArguments) {
    if (!tail.empty()) tail += ' ';
    tail += word;
  }
  return Utf8ToSjis(tail);
}

void ConfigureFiles(PosixHost& host, const HostOptions& options) {
  for (const auto& [letter, directory] : options.Drives) host.MapDrive(letter, directory);
  host.FailWrite(options.FailWrite, options.ShortWrite);
  host.Mount(options.Collection);
  host.TrustHandlers(options.TrustHandlers);
  AddInstalledFiles(host);
}

// An archive or disk image on the command line: the program runs on the
// list file inside it. Returns 0, or the exit code of a refusal.
int OpenTheCollection(HostOptions& options) {
  const std::string argument = options.ProgramArguments.empty() ? std::string() : options.ProgramArguments[0];
  OpenedCollection opened;
  std::string message;
  if (int code = OpenCollection(argument, options.ListInContainer, opened, message)) {
    std::fprintf(stderr, "pxavu: %s\n", message.c_str());
    return code;
  }
  for (const std::string& note : opened.Notes) std::fprintf(stderr, "pxavu: %s\n", note.c_str());
  if (!opened.ListName.empty()) options.ProgramArguments[0] = SjisToUtf8(opened.ListName);
  options.Collection = std::move(opened.Mount);
  return 0;
}

int RunProgram(Host& host, const HostOptions& options, std::string_view tail, void (*beforeSetUp)()) {
  MachineReset(&host, options.SoftScroll ? SoftScrollSystemByte : DefaultSystemByte);
  ResetDataArea();
  ConsoleReset();
  TheStartupOptions.WorkParagraphs = options.WorkParagraphs;
  TheStartupOptions.BeforeMachineSetUp = beforeSetUp;
  try {
    if (options.ViewPath.empty()) ProgramEntry(tail);
    PictureViewEntry(tail);
  } catch (const ProgramExit& exit) {
    return exit.Code;
  }
}

// The script is the user's own file (or a pipe), read whole up to a size
// no script comes near.
constexpr std::size_t ScriptLimit = 64u << 20;

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.clear();
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    if (text.size() + static_cast<std::size_t>(in.gcount()) > ScriptLimit) return false;
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  return !in.bad();
}

int RunHeadless(const HostOptions& options, std::string_view tail) {
  HeadlessHost host;
  ConfigureFiles(host, options);
  host.SetSnapshotDir(options.SnapshotDir);
  if (!options.ScriptPath.empty()) {
    std::string text, error;
    if (!ReadWholeFile(options.ScriptPath, text)) {
      std::fprintf(stderr, "pxavu: cannot read the script %s\n", options.ScriptPath.c_str());
      return 2;
    }
    if (!host.LoadScript(text, error)) {
      std::fprintf(stderr, "pxavu: %s: %s\n", options.ScriptPath.c_str(), error.c_str());
      return 2;
    }
  }
  return RunProgram(host, options, tail, nullptr);
}

// Without a display the program still answers its command line and looks
// for its list file; it stops where the window would open.
[[noreturn]] void StopWithoutDisplay() {
  Machine().TheHost->WriteStderr(NoDisplayLine);
  throw ProgramExit{1};
}

int RunWithoutDisplay(const HostOptions& options, std::string_view tail) {
  HeadlessHost host;
  ConfigureFiles(host, options);
  return RunProgram(host, options, tail, StopWithoutDisplay);
}

int Run(const HostOptions& options, std::string_view tail) {
  if (options.Headless) return RunHeadless(options, tail);
#if PXAVU_HAVE_SDL
  if (DisplayAvailable()) return RunInWindow(options, tail);
#endif
  return RunWithoutDisplay(options, tail);
}

// NAME.pi, the extension in any case, as the program looks the picture up.
bool IsPiName(const std::string& path) {
  if (path.size() <= 3 || path[path.size() - 3] != '.') return false;
  std::string extension = path.substr(path.size() - 2);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == "pi";
}

// --view FILE.pi: the picture alone, from its own folder.
int RunView(HostOptions options) {
  struct stat info;
  if (!IsPiName(options.ViewPath)) {
    std::fprintf(stderr, "pxavu: --view takes a Pi picture, NAME.pi: %s\n", options.ViewPath.c_str());
    return 2;
  }
  if (stat(options.ViewPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fprintf(stderr, "pxavu: %s: no such picture\n", options.ViewPath.c_str());
    return 1;
  }
  StartInFolderOf(options.ViewPath, options);
  std::string stem = options.ViewPath.substr(0, options.ViewPath.size() - 3);
  int code = Run(options, Utf8ToSjis(stem));
  // The view ends with 1 also without a display; only a load tells the two apart.
  if (code == 1 && LoadResult != 0) {
    std::fprintf(stderr, "pxavu: %s: not a picture PXAVU can show\n", options.ViewPath.c_str());
  }
  return code;
}

// Started from the desktop without a file: the demo collection installed
// with PXAVU, whose menu pages come composed with it.
void OpenInstalledDemo(HostOptions& options) {
  std::string list = InstalledDataFolder() + "/demo/pxavu.lst";
  struct stat info;
  if (stat(list.c_str(), &info) == 0 && S_ISREG(info.st_mode)) options.ProgramArguments = {list};
}

}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  bool wantHelp = false, wantVersion = false;
  if (!ParseHostOptions(argc, argv, options, wantHelp, wantVersion)) return 2;
  if (wantHelp) {
    std::fputs(HelpText, stdout);
    return 0;
  }
  if (wantVersion) {
    std::puts("pxavu " PXAVU_VERSION);
    return 0;
  }
  // Ctrl+C or a kill while a menu page or a snapshot is being saved leaves
  // the files as they were before the save (the window takes over the two
  // signals as its quit event once it opens).
  RemoveTemporariesOnSignal();
  if (!options.ViewPath.empty()) return RunView(options);
  if (options.Launcher && options.ProgramArguments.empty()) OpenInstalledDemo(options);
  StartInListFolder(options);
  if (int code = OpenTheCollection(options)) return code;
  int code = Run(options, CommandTail(options));
  if (code == ListNotFound) std::fputs(ListNotFoundLine(options.ProgramArguments.at(0)).c_str(), stderr);
  return code;
}
