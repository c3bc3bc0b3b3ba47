// Runs the program for the page: the collection's folder as the current
// directory, its list file as the command tail; a container the page opened
// as the collection's drive; or one picture alone.
#include "host/web/web_run.h"

#include <unistd.h>

#include <cstdlib>

#include "base/data_area.h"
#include "host/posix/safe_file.h"
#include "host/shared/unifont.h"
#include "host/web/web_container.h"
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
// The page's font file and PXAVU's own help, shown where a collection has
// none (the data file pxavu-font.data holds both).
constexpr const char* PageFont = "/font/pxavu-font.hex";
constexpr const char* PageHelp = "/share/pxavu/pxa.hlp";

// Handlers are programs of the user's computer: the page cannot run them,
// and says so once, when a collection names any.
void NoteHandlers() {
  static bool noted = false;
  if (HandlerCount == 0 || noted) return;
  noted = true;
  PageNote("This collection names helper programs for some of its files; a browser cannot run them, "
           "so those items show their pictures only.");
}

int RunProgram(PosixHost& host, const PageRun& run, std::string_view tail) {
  host.AddFallbackFile("PXA.HLP", PageHelp);
  MachineReset(&host, DefaultSystemByte);
  ResetDataArea();
  ConsoleReset();
  TheStartupOptions.BeforeMachineSetUp = NoteHandlers;
  int code = 0;
  try {
    if (run.Mode == PageRunMode::View) PictureViewEntry(tail);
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
  return RunProgram(host, run, tail);
}

// The program's command tail for the run: the list file, or the picture's
// name without .pi; a container's list file, with the container mounted.
bool PrepareRun(const PageRun& run, std::string& tail, CollectionMount& mount) {
  if (chdir(run.Folder.c_str()) != 0) {
    PageNote("no folder " + run.Folder);
    return false;
  }
  if (run.Mode != PageRunMode::Container) {
    ReleasePageContainers();
    std::string name = run.Mode == PageRunMode::View ? run.Name.substr(0, run.Name.rfind('.')) : run.Name;
    tail = Utf8ToSjis(name);
    return true;
  }
  const PageContainer* container = KeepPageContainer(std::atoi(run.Name.c_str()));
  if (container == nullptr) {
    PageNote("the archive or disk image is no longer open");
    return false;
  }
  mount = container->Mount;
  tail = container->ListName;
  return true;
}

int RunOnce(const PageRun& run) {
  std::string tail;
  CollectionMount mount;
  if (!PrepareRun(run, tail, mount)) return 255;
  if (run.Mode == PageRunMode::Script) return RunScripted(run, tail);
  WebHost host;
  host.Mount(std::move(mount));
  return RunProgram(host, run, tail);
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
