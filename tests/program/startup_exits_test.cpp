// The ways the program ends before the machine is set up: the usage lines,
// the list file not found, a list file that cannot be read; and where along
// PXAPATH the list file is found.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/data_area.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "support/program_run.h"

namespace {

// Ends the run through the quit key once a menu reads it.
constexpr const char* QuitScript = "type pf5\nwait 10000\n";

// Splits at each CR LF and drops the pair: "a\r\nb\r\n" gives "a" and "b". Text after the last
// pair is not returned but fails the check at the end, so a caller sees only complete lines. Empty
// text gives no lines and passes.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The search resumes two bytes past the match, behind both characters of the pair, so after the
  // last line start equals the size of a properly ended text.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "output does not end in CR LF: " << text;
  return lines;
}

// For runs that end before the machine is set up. A run that gets further leaves graphics started
// and a keyboard mode other than 0, so a set-up done too early shows here.
void ExpectMachineUntouched() {
  const MachineState& m = Machine();
  EXPECT_FALSE(m.MouseStarted);
  EXPECT_FALSE(m.GraphicsStarted);
  EXPECT_EQ(m.KeyboardMode, 0);
  EXPECT_FALSE(Console().TextLayerActive);
}

TEST(StartupExits, UsageWithoutAParameter) {
  // The tail is a std::string because one case holds a NUL byte. That case passes its length, 6,
  // since the plain literal would be cut at the NUL.
  struct Case {
    std::string tail;
    std::vector<std::string> environment;
  };
  const Case cases[] = {
      {"", {}},
      {"", {"PXAPATH=lists"}},
      {"   ", {"PXAPATH=lists"}},
      {std::string("\t\r\n\x00 \x20", 6), {}},  // every byte up to 20h separates
  };
  for (const Case& c : cases) {
    ProgramRun run;
    run.Environment = c.environment;
    run.Script = QuitScript;
    EXPECT_EQ(RunProgram(run, c.tail), 0);
    std::vector<std::string> lines = CrLfLines(run.Stdout);
    // The lines are indexed next, so a wrong count has to stop the test here.
    ASSERT_EQ(lines.size(), 2u) << run.Stdout;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(lines[0].rfind("PXAVU ver 0.21 ", 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), std::string_view("PXAVU ver 0.21 ").size()) << "no issuer notice";
    EXPECT_EQ(lines[1], "usage:PXAVU <listfile>");
    // Two of the cases set PXAPATH, and SearchPath must still be empty: a missing parameter is
    // noticed before the environment is used.
    EXPECT_TRUE(SearchPath.Empty()) << "nothing else happens before the usage lines";
    EXPECT_EQ(WorkBufferParagraphs, 0);
    ExpectMachineUntouched();
  }
}

TEST(StartupExits, ListFileNotFound) {
  const char* tails[] = {"nothing.lst", "  nothing.lst demo.lst"};
  for (const char* tail : tails) {
    ProgramRun run;
    WriteCollectionFile(run, "demo.lst", "#\r\ncat\r\n");  // only the first parameter counts
    // No such directory is made. The value must still arrive in SearchPath, which shows that the
    // environment was read before the search failed.
    run.Environment = {"PXAPATH=elsewhere"};
    run.Script = QuitScript;
    EXPECT_EQ(RunProgram(run, tail), 255) << tail;
    EXPECT_EQ(run.Stdout, "file\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\r\n");
    // The same message as the bytes the program wrote, in Shift-JIS; Stdout above holds it as
    // UTF-8.
    EXPECT_EQ(run.StdoutSjis, "file\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\r\n");
    EXPECT_EQ(std::string(SearchPath.View()), "elsewhere");
    // ListPath is filled only when the search finds a file.
    EXPECT_TRUE(ListPath.Empty());
    ExpectMachineUntouched();
  }
}

TEST(StartupExits, ListPathCutToNothingIsAnIoError) {
  // Found as written (25 bytes), opened as its first 20: "sub/abcdefghijklmnop".
  ProgramRun run;
  WriteCollectionFile(run, "sub/abcdefghijklmnopqrstu.lst", "#\r\ncat\r\n");
  run.Script = QuitScript;
  // The search succeeds, so the result is not the 255 of a missing list. Opening the shortened
  // path then fails, and the error number 2 is also the exit code.
  EXPECT_EQ(RunProgram(run, "sub/abcdefghijklmnopqrstu.lst"), 2);
  EXPECT_EQ(run.Stdout, "Runtime error 002 at 0000:0A3C.\r\n");
  EXPECT_EQ(std::string(ListPath.View()), "sub/abcdefghijklmnop");
  // No item was read; with items this would be the index of the last one.
  EXPECT_EQ(LastItem, -1);
  ExpectMachineUntouched();
}

TEST(StartupSearch, WhereTheListFileIsFound) {
  struct Case {
    const char* what;
    std::vector<std::string> lists;  // list files to make; each holds one item named after its folder
    std::vector<std::string> directories;
    std::vector<std::string> environment;
    const char* tail;
    int exitCode;
    // PXAPATH as the program keeps it, at most 20 bytes. In "xxxxxxxxxxxxxxx;abcdefgh" the first
    // directory and the semicolon take 16, which leaves "abcd" of the second.
    const char* searchPath;
    const char* listPath;  // "" when not found
  };
  const Case cases[] = {
      {"current directory first", {"demo.lst", "lists/demo.lst"}, {}, {"PXAPATH=lists"}, "demo.lst", 0,
       "lists", "demo.lst"},
      {"then PXAPATH", {"lists/demo.lst"}, {}, {"PXAPATH=lists"}, "demo.lst", 0, "lists", "lists\\demo.lst"},
      {"PXAPATH in order", {"lists/demo.lst", "more/demo.lst"}, {}, {"PXAPATH=none;lists;more"}, "demo.lst", 0,
       "none;lists;more", "lists\\demo.lst"},
      {"PXAPATH unset", {"lists/demo.lst"}, {}, {}, "demo.lst", 255, "", ""},
      {"PXAPATH empty", {"lists/demo.lst"}, {}, {"PXAPATH="}, "demo.lst", 255, "", ""},
      {"name in lower case is another variable", {"lists/demo.lst"}, {}, {"pxapath=lists"}, "demo.lst", 255,
       "", ""},
      {"a directory of that name is skipped", {"lists/demo.lst"}, {"demo.lst"}, {"PXAPATH=lists"}, "demo.lst",
       0, "lists", "lists\\demo.lst"},
      {"PXAPATH past 20 bytes is not searched", {"lists/demo.lst"}, {}, {"PXAPATH=aaaaaaaaaaaaaaaaaaaa;lists"},
       "demo.lst", 255, "aaaaaaaaaaaaaaaaaaaa", ""},
      {"a directory cut at 20 bytes is searched by its cut name", {"abcd/a.lst"}, {},
       {"PXAPATH=xxxxxxxxxxxxxxx;abcdefgh"}, "a.lst", 0, "xxxxxxxxxxxxxxx;abcd", "abcd\\a.lst"},
      {"a parameter with its own directory", {"lists/demo.lst"}, {}, {}, "lists\\demo.lst", 0, "",
       "lists\\demo.lst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    for (const std::string& list : c.lists) {
      // The item name records where the list lies: "lists/demo.lst" holds "from_lists" and a bare
      // "demo.lst" holds "from_cwd". Lists of the same name can so be told apart once read.
      std::string folder = list.find('/') == std::string::npos ? "cwd" : list.substr(0, list.find('/'));
      WriteCollectionFile(run, list, "#\r\nfrom_" + folder + "\r\n");
    }
    // A directory may carry the name of the list itself, to show that the search wants a file.
    for (const std::string& directory : c.directories) MakeCollectionDirectory(run, directory);
    run.Environment = c.environment;
    run.Script = QuitScript;
    EXPECT_EQ(RunProgram(run, c.tail), c.exitCode);
    EXPECT_EQ(std::string(SearchPath.View()), c.searchPath);
    EXPECT_EQ(std::string(ListPath.View()), c.listPath);
    // A run that found no list has read no items, so there is no name to compare.
    if (c.exitCode != 0) continue;
    std::string listPath = c.listPath;
    // The program joins directory and name with a backslash, whereas the table's files are written
    // with a slash; the folder is therefore cut out separately here.
    std::size_t slash = listPath.find('\\');
    std::string folder = slash == std::string::npos ? "cwd" : listPath.substr(0, slash);
    EXPECT_EQ(std::string(ItemNames[0].View()), "from_" + folder) << "read the wrong list file";
  }
}

}  // namespace
