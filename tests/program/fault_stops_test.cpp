// The files whose failure ends the program through the I/O-error stop: the
// list file, the help text and a document. Each run ends with the DOS error
// as its exit code and the stop's line on standard output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "fault_fixture.h"

using namespace faulttest;

namespace {

// Gives the override back before the base class cleans up, however the test body was left.
class FaultStops : public FaultTest {
 protected:
  void TearDown() override {
    SetPermissionOverride(true);
    FaultTest::TearDown();
  }
};

// The click at 64, 120 is the middle of cell 0. Neither script quits: the program has to end by
// its own stop.
constexpr const char* OpenCellZero = "wait 150\nmove 64 120\nwait 5\nclick left\nwait 300\n";
constexpr const char* HelpKey = "wait 150\ntype pf4\nwait 300\n";

// The file stays in place with no permission bits, so opening it gives error 5 (access denied) and
// not 2 (file not found).
void Unreadable(ProgramRun& run, const std::string& name) { chmod((run.Folder + "/" + name).c_str(), 0); }

// Tries a real open, because the mode bits alone do not show whether this process gets past them.
bool Readable(ProgramRun& run, const std::string& name) {
  int fd = open((run.Folder + "/" + name).c_str(), O_RDONLY);
  if (fd >= 0) close(fd);
  return fd >= 0;
}

struct Stop {
  const char* What;
  std::function<void(ProgramRun&)> Spoil;
  const char* UnreadableFile;  // a file made unreadable: root must give up its override
  const char* Script;
  int ExitCode;
  const char* Line;
};

TEST_F(FaultStops, EachFailingFileEndsTheProgramWithItsDosError) {
  const Stop stops[] = {
      {"an unreadable list file", [](ProgramRun& run) { Unreadable(run, "cats.lst"); }, "cats.lst", HelpKey, 5,
       "Runtime error 005 at 0000:0A3C.\r\n"},
      {"a help file that is a directory", [](ProgramRun& run) { MakeCollectionDirectory(run, "pxa.hlp"); }, nullptr,
       HelpKey, 5, "Runtime error 005 at 0001:03B2.\r\n"},
      {"an unreadable help file",
       [](ProgramRun& run) {
         WriteCollectionFile(run, "pxa.hlp", "help\r\n");
         Unreadable(run, "pxa.hlp");
       },
       "pxa.hlp", HelpKey, 5, "Runtime error 005 at 0001:03B2.\r\n"},
      {"an item's unreadable document",
       [](ProgramRun& run) {
         WriteCollectionFile(run, "item00.doc", "about the item\r\n");
         Unreadable(run, "item00.doc");
       },
       "item00.doc", OpenCellZero, 5, "Runtime error 005 at 0001:03B2.\r\n"},
  };
  std::string skipped;
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.What);
    ProgramRun run;
    MakeCollection(run, 2);
    stop.Spoil(run);
    if (stop.UnreadableFile != nullptr) {
      if (!SetPermissionOverride(false) || Readable(run, stop.UnreadableFile)) {
        SetPermissionOverride(true);
        skipped += std::string(" ") + stop.What + ";";
        continue;
      }
    }
    run.Script = stop.Script;
    EXPECT_EQ(RunProgram(run, "cats.lst"), stop.ExitCode);
    EXPECT_NE(run.Stdout.find(stop.Line), std::string::npos) << run.Stdout;
    SetPermissionOverride(true);
  }
  if (!skipped.empty()) GTEST_SKIP() << "files cannot be made unreadable here:" << skipped;
}

}  // namespace
