// The pxavu command as a user starts it: host options, the list file, and
// what happens without a display.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Starts the built pxavu program through the shell and checks its exit code and both output
// streams. Each test has its own temporary folder, into which it writes list and script files
// before calling Run. Run works inside that folder, sends the streams to files there and reads
// them back into an Outcome. Relative names in the arguments therefore mean files in the test's
// folder.
const std::string Binary = PXAVU_BINARY_DIR "/pxavu";

struct Outcome {
  // Stays -1 when the program did not exit normally, for instance when a signal ended it, so it
  // matches none of the expected codes.
  int code = -1;
  std::string out, err;
};

// Binary mode keeps CR LF pairs as they are, which the expected texts rely on. A file that cannot
// be opened gives an empty string.
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  // An output stream does not create directories, so the parents have to exist first.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

struct Folder {
  fs::path Path;
  Folder() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string of its own.
    std::string pattern = (fs::temp_directory_path() / "pxavu-cli-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) Path = pattern;
  }
  ~Folder() {
    // With an error code the removal does not throw on failure, which a destructor must not do.
    std::error_code ignored;
    fs::remove_all(Path, ignored);
  }
  // Runs pxavu in the folder with no display and no PXAPATH.
  Outcome Run(const std::string& arguments) const {
    // The arguments go in unquoted so that the shell splits them into words; a caller quotes a
    // name that needs it.
    std::string command = "cd '" + Path.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u PXAPATH '" +
                          Binary + "' " + arguments + " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    Outcome outcome;
    // system returns a wait status, not the exit code, so it is decoded first.
    if (WIFEXITED(status)) outcome.code = WEXITSTATUS(status);
    outcome.out = FileText(Path / "out.txt");
    outcome.err = FileText(Path / "err.txt");
    return outcome;
  }
};

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!fs::exists(Binary)) GTEST_SKIP() << "pxavu is not built: " << Binary;
  }
  Folder folder;
};

TEST_F(CommandLine, ExitsBeforeTheWindow) {
  WriteText(folder.Path / "demo.lst", "#\r\ncat01\tA cat\r\n");
  WriteText(folder.Path / "quit.txt", "snap a.png\ntype pf5\nwait 10000\n");
  WriteText(folder.Path / "bad.txt", "wait 1\nfly\n");
  struct Case {
    const char* arguments;
    int code;
    const char* inOut;  // text stdout holds
    const char* inErr;  // text stderr holds
  };
  const Case cases[] = {
      {"", 0, "usage:PXAVU <listfile>\r\n", ""},
      {"nothing.lst", 255, "file\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\r\n", ""},
      {"demo.lst", 1, "", "pxavu: no display (DISPLAY or WAYLAND_DISPLAY is not set); run with --headless"},
      {"--headless --script quit.txt --snapshots shots demo.lst", 0, "", ""},
      {"--headless --script missing.txt demo.lst", 2, "", "missing.txt"},
      {"--headless --script bad.txt demo.lst", 2, "", "line 2"},
      {"--headless", 0, "usage:PXAVU <listfile>\r\n", ""},
      {"--no-such-option demo.lst", 2, "", "--no-such-option"},
      {"--version", 0, "pxavu ", ""},
      {"--help", 0, "F12", ""},
  };
  for (const Case& c : cases) {
    Outcome o = folder.Run(c.arguments);
    EXPECT_EQ(o.code, c.code) << c.arguments << "\nstdout: " << o.out << "\nstderr: " << o.err;
    // An empty expected text is found in any string, so "" in the table means the stream is not
    // checked.
    EXPECT_NE(o.out.find(c.inOut), std::string::npos) << c.arguments << ": " << o.out;
    EXPECT_NE(o.err.find(c.inErr), std::string::npos) << c.arguments << ": " << o.err;
  }
  // Written by the fourth case, whose script takes a.png before it quits; it shows that the script
  // really ran and that --snapshots chose the folder.
  EXPECT_TRUE(fs::exists(folder.Path / "shots/a.png"));
}

TEST_F(CommandLine, NonAsciiListNameReachesTheProgramInShiftJis) {
  // "猫.lst": the command line is UTF-8, the program sees Shift-JIS, the
  // host maps it back to the UTF-8 file name.
  WriteText(folder.Path / "\xe7\x8c\xab.lst", "#\r\ncat01\r\n");
  WriteText(folder.Path / "quit.txt", "type pf5\nwait 10000\n");
  Outcome o = folder.Run("--headless --script quit.txt '\xe7\x8c\xab.lst'");
  EXPECT_EQ(o.code, 0) << o.out << o.err;
  // An empty output also rules out the message for a list that was not found.
  EXPECT_EQ(o.out, "");
}

TEST_F(CommandLine, OnlyTheFirstParameterCounts) {
  WriteText(folder.Path / "demo.lst", "#\r\ncat01\r\n");
  // The second name exists, so code 255 can only come from looking at the first one.
  Outcome o = folder.Run("--headless nothing.lst demo.lst");
  EXPECT_EQ(o.code, 255) << o.out << o.err;
}

}  // namespace
