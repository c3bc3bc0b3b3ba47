// A handler in a whole headless run: its output shows on the text layer
// (the snapshot taken while it runs shows it), the virtual clock and the
// script go on while it runs, and `type 0x01` (Escape) ends one that would
// never end, with its whole process group, after which the menu is back.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "fault_fixture.h"
#include "support/console_text.h"
#include "support/pxavu_process.h"
#include "support/temp_folder.h"

using namespace faulttest;

namespace {

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Rows of the snapshot (16 pixels each) that differ between two snapshots.
std::vector<int> RowsThatDiffer(const std::string& a, const std::string& b) {
  std::vector<std::uint8_t> first, second;
  int width = 0, height = 0;
  if (!ReadSnapshot(a, first, width, height) || !ReadSnapshot(b, second, width, height)) return {-1};
  std::vector<int> rows;
  for (int row = 0; row < 25; ++row) {
    bool differs = false;
    for (int y = row * 16; y < row * 16 + 16 && !differs; ++y) {
      for (int i = y * width * 3; i < (y + 1) * width * 3; ++i) differs = differs || first[i] != second[i];
    }
    if (differs) rows.push_back(row);
  }
  return rows;
}

class HandlerRun : public FaultTest {};

TEST_F(HandlerRun, OutputShowsAndEscapeEndsAHandlerThatNeverEnds) {
  ProgramRun run;
  WriteCollectionFile(run, "menu.pi", PictureBytes(menutest::MenuBackground()));
  WriteCollectionFile(run, "note.txt", "");
  WriteCollectionFile(run, "talk.lst", ".txt\tsh talk.sh\r\n#\r\nnote\r\n");
  WriteCollectionFile(run, "talk.sh",
                      "printf '\\033[6;1H'\necho 'handler says 日本語'\nsleep 1000 & echo $! $$ > pids\nwait\n");
  run.Environment = {std::string("COMSPEC=") + PXAVU_SOURCE_DIR + "/tools/dos-shell", "PATH=/usr/bin:/bin"};
  run.TrustHandlers = true;
  // The menu, then the handler for 40 frames (two thirds of a second), then
  // Escape and the menu again.
  run.Script =
      "wait 150\nmove 100 10\nwait 5\nsnap menu.png\nmove 64 120\nwait 5\nclick left\nwait 40\nsnap handler.png\n"
      "type 0x01\nwait 100\nsnap after.png\ntype pf5\nwait 100\n";
  ASSERT_EQ(RunProgram(run, "talk.lst"), 0);
  ASSERT_EQ(run.Snapshots.size(), 3u);

  // Row 6 holds the handler's line, and stays on the menu afterwards, as a
  // DOS program's output does.
  EXPECT_EQ(ConsoleRowText(5), "handler says 日本語");
  std::vector<int> rows = RowsThatDiffer(run.Snapshots[0], run.Snapshots[1]);
  EXPECT_NE(std::find(rows.begin(), rows.end(), 5), rows.end()) << "the snapshot shows no output on row 6";

  std::ifstream in(run.Folder + "/pids");
  pid_t child = 0, handler = 0;
  ASSERT_TRUE(in >> child >> handler) << "the handler did not start";
  for (pid_t pid : {child, handler}) EXPECT_TRUE(ProcessEnded(pid)) << pid;
}

// The handler runs in a process group of its own, out of the reach of the
// terminal's Ctrl+C: a headless run that Ctrl+C or a kill ends takes the
// handler's group with it.
TEST_F(HandlerRun, ASignalThatEndsTheRunEndsTheHandler) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    TempFolder root("pxavu-signal");
    WriteFile(root.Path + "/menu.pi", PictureBytes(menutest::MenuBackground()));
    WriteFile(root.Path + "/note.txt", "");
    WriteFile(root.Path + "/talk.lst", ".txt\tsh forever.sh\r\n#\r\nnote\r\n");
    WriteFile(root.Path + "/forever.sh", "sleep 1000 & echo $! $$ > pids.new\nmv pids.new pids\nwait\n");
    WriteFile(root.Path + "/script.txt", "wait 150\nmove 64 120\nwait 5\nclick left\nwait 100000\n");
    PxavuProcess run;
    run.Folder = root.Path;
    run.Environment = {std::string("COMSPEC=") + PXAVU_SOURCE_DIR + "/tools/dos-shell", "PATH=/usr/bin:/bin"};
    run.Arguments = {"--trust-handlers", "--headless", "--script", "script.txt", "talk.lst"};
    run.SignalWhenExists = root.Path + "/pids";
    run.Signal = signal;
    RunPxavuProcess(run);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 128 + signal) << run.Stderr;
    std::ifstream in(root.Path + "/pids");
    pid_t child = 0, handler = 0;
    ASSERT_TRUE(in >> child >> handler) << "the handler did not start";
    for (int tries = 0; tries < 100 && !(ProcessEnded(child) && ProcessEnded(handler)); ++tries) {
      usleep(20000);
    }
    EXPECT_TRUE(ProcessEnded(child));
    EXPECT_TRUE(ProcessEnded(handler));
  }
}

}  // namespace
