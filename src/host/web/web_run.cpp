// Runs the program for the page: the collection's folder as the current
// directory, its list file as the command tail.
#include "host/web/web_run.h"

#include <unistd.h>

#include "base/data_area.h"
#include "host/posix/safe_file.h"
#include "host/shared/unifont.h"
#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "host/web/web_script_host.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "shell/startup.h"

namespace {

constexpr std::size_t MaxScriptBytes = 1 << 20;
// The page's font file (the data file pxavu-font.data holds it).
constexpr const char* PageFont = "/font/pxavu-font.hex";

// Handlers are programs of the user's computer: the page cannot run them,
// and says so once, when a collection names any.
void NoteHandlers() {
  static bool noted = false;
  if (HandlerCount == 0 || noted) return;
  noted = true;
  PageNote("This collection names helper programs for some of its files; a browser cannot run them, "
           "so those items show their pictures only.");
}

int RunProgram(Host& host, std::string_view tail) {
  MachineReset(&host, DefaultSystemByte);
  ResetDataArea();
  ConsoleReset();
  TheStartupOptions.BeforeMachineSetUp = NoteHandlers;
  int code = 0;
  try {
    ProgramEntry(tail);
  } catch (const ProgramExit& exit) {
    code = exit.Code;
  }
  TheStartupOptions.BeforeMachineSetUp = nullptr;
  Machine().TheHost = nullptr;
  return code;
}

int RunScripted(const PageRun& run, std::string_view tail) {
  std::string text, error;
  if (ReadRegularFile(run.ScriptPath, MaxScriptBytes, text) != 0) {
    PageNote("cannot read the script " + run.ScriptPath);
    return 2;
  }
  WebScriptHost host;
  if (!host.LoadScript(text, error)) {
    PageNote(run.ScriptPath + ": " + error);
    return 2;
  }
  return RunProgram(host, tail);
}

int RunOnce(const PageRun& run) {
  if (chdir(run.Folder.c_str()) != 0) {
    PageNote("no folder " + run.Folder);
    return 255;
  }
  std::string tail = Utf8ToSjis(run.ListFile);
  if (run.Scripted) return RunScripted(run, tail);
  WebHost host;
  return RunProgram(host, tail);
}

}  // namespace

void RunWebPage() {
  if (!UseUnifontFile(PageFont)) PageNote("the font file is missing: text will not show");
  for (;;) {
    PageRun run = PageWaitForRun();
    int code = RunOnce(run);
    if (code != StoppedByPage) PageProgramEnded(code);
  }
}
