// Nothing raw reaches the user's terminal: a stranger's document that turns
// the text layer off (ESC [0v) and then sends a window title, a clipboard
// write and a screen clear, and a list title with the same bytes shown on
// hover afterwards, reach a terminal as visible text; through a pipe they
// pass byte for byte as before.
#include <filesystem>
#include <fstream>
#include <string>

#include "fault_fixture.h"
#include "support/pxavu_process.h"
#include "support/temp_folder.h"

using namespace faulttest;

namespace {

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

constexpr const char* Sequences = "\x1b]0;owned\x07\x1b]52;c;b3duZWQ=\x07\x1b[2J";

// Opens the document of the first item, closes it, hovers over the second
// item, quits.
constexpr const char* Script =
    "wait 150\nmove 64 120\nwait 5\nclick left\nwait 60\npress space\nwait 100\nmove 192 120\nwait 10\n"
    "type pf5\nwait 100\n";

class TerminalOutput : public FaultTest {};

TEST_F(TerminalOutput, ATerminalGetsNoControlBytesAPipeGetsThemAll) {
  TempFolder root("pxavu-terminal");
  const std::string collection = root.Path + "/collection";
  std::filesystem::create_directories(collection);
  WriteFile(collection + "/menu.pi", PictureBytes(menutest::MenuBackground()));
  WriteFile(collection + "/doc.pi", SolidBytes(3));
  WriteFile(collection + "/item01.pi", SolidBytes(ItemColour(1)));
  WriteFile(collection + "/item00.doc", std::string("\x1b[0v") + Sequences + " in a document\r\n");
  WriteFile(collection + "/pxavu.lst", std::string("#\r\nitem00\tA document\r\nitem01\t") + Sequences + "\r\n");
  WriteFile(root.Path + "/script.txt", Script);

  for (bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "on a terminal" : "through a pipe");
    PxavuProcess run;
    run.Folder = collection;
    run.Terminal = terminal;
    run.Arguments = {"--headless", "--script", "../script.txt", "--snapshots", "../snaps", "pxavu.lst"};
    RunPxavuProcess(run);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0) << run.Stdout << run.Stderr;
    const std::string& out = run.Stdout;
    if (terminal) {
      EXPECT_EQ(out.find("\x1b]"), std::string::npos) << out;
      EXPECT_EQ(out.find("\x1b[2J"), std::string::npos) << out;
      EXPECT_EQ(out.find('\x07'), std::string::npos) << out;
      EXPECT_NE(out.find("^[]0;owned^G^[]52;c;b3duZWQ=^G^[[2J in a document"), std::string::npos) << out;
      EXPECT_NE(out.find("^[[30m^[]0;owned^G"), std::string::npos) << "the title on hover: " << out;
    } else {
      EXPECT_NE(out.find(std::string(Sequences) + " in a document"), std::string::npos) << out;
      EXPECT_NE(out.find(std::string("\x1b[30m") + Sequences), std::string::npos) << "the title on hover: " << out;
    }
  }
}

}  // namespace
