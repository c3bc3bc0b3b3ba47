// Reading documents: tab expansion, the 80-character lines, the 301 lines
// kept, and the failures of the file that stop the program.
#include <cstring>

#include "base/input.h"
#include "doc_fixture.h"
#include "machine/dos.h"
#include "present/doc_viewer.h"

namespace {

std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string Chars(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

TEST(ExpandTabsTest, EachTabReachesTheNextEighthColumn) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"no tabs", "no tabs"},
      {"\tx", Spaces(8) + "x"},
      {"1234567\tx", "1234567 x"},
      {"12345678\tx", "12345678" + Spaces(8) + "x"},
      {"a\tb", "a" + Spaces(7) + "b"},
      {"ab\tcd\tef", "ab" + Spaces(6) + "cd" + Spaces(6) + "ef"},
      {"\t\t", Spaces(16)},
      {Chars(77) + "\t", Chars(77) + Spaces(3)},
      {Chars(79) + "\t", Chars(79) + " "},
      {Chars(74) + "\tABCDE", Chars(74) + Spaces(6)},
      {std::string(10, '\t'), Spaces(80)},
      {"\t" + Chars(75), Spaces(8) + Chars(72)},
  };
  for (const auto& [in, out] : cases) {
    ShortString<80> line(in);
    ExpandTabs(line);
    EXPECT_EQ(line.View(), out) << "from \"" << in << "\"";
  }
}

TEST_F(DocTest, WritesTheFirstRowsOverTheDimmedScreen) {
  WriteFile("a.doc", "first\r\n" + std::string(100, 'x') + "\r\nab\r\n\tx\r\n\r\nlast\x1a" "after\r\n");
  ConsoleWrite("0123456789");  // the text layer is not cleared first
  std::vector<std::string> rows;
  std::vector<int> palette;
  std::uint64_t start = Host.Frame();
  CaptureAt(start + 3, rows);
  Host.At(start + 3, [&] { palette = HardwarePalette(); });
  Host.At(start + 4, HoldKey(KeySpace));

  ShowDocument(Path("a.doc"));

  std::vector<std::string> expected = {"first56789", std::string(80, 'x'), "ab", Spaces(8) + "x", "", "last"};
  expected.resize(24);
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(palette, Scaled(MenuTestPalette, 15));
  EXPECT_EQ(HardwarePalette(), Scaled(MenuTestPalette, 15)) << "left dimmed for the caller";
  EXPECT_EQ(RowText(1), "") << "cleared at the end";
}

// Lines past the table's 301 are ignored: the view stops with line 300.
TEST_F(DocTest, KeepsThreeHundredAndOneLines) {
  WriteNumbered("l.doc", 320);
  std::vector<std::string> rows;
  std::uint64_t start = Host.Frame();
  Host.At(start + 2, HoldKey(KeyDown));  // one line per frame, past the last
  CaptureAt(start + 320, rows);
  Host.At(start + 321, HoldKey(KeySpace));
  ShowDocument(Path("l.doc"));
  EXPECT_EQ(rows, Numbered(301 - 24, 301));
}

// What is read of a document is bounded: a line's rest is skipped only up
// to 64 KiB, and 1 MiB is read in all; past either the rest is ignored.
TEST_F(DocTest, ReadsNoFurtherThanItsLimits) {
  struct Case {
    const char* What;
    std::string Bytes;
    std::vector<std::string> Shown;  // the first rows
  };
  const std::string full(80, 'x');
  std::string lines5000;
  for (int i = 0; i < 250; ++i) lines5000 += NumberedLine(i) + std::string(4990, 'y') + "\r\n";
  const Case cases[] = {
      {"a line's rest of 64 KiB", "first\r\n" + full + std::string(64 << 10, 'z') + "\r\nafter\r\n",
       {"first", full, "after"}},
      {"a line's rest past 64 KiB", "first\r\n" + full + std::string((64 << 10) + 1, 'z') + "\r\nafter\r\n",
       {"first", full, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    WriteFile("limits.doc", c.Bytes);
    std::vector<std::string> rows;
    std::uint64_t start = Host.Frame();
    CaptureAt(start + 3, rows);
    Host.At(start + 4, HoldKey(KeySpace));
    Host.At(start + 6, ReleaseKey(KeySpace));
    ShowDocument(Path("limits.doc"));
    ASSERT_GE(rows.size(), c.Shown.size());
    rows.resize(c.Shown.size());
    EXPECT_EQ(rows, c.Shown);
  }
  // A megabyte of zero bytes is one line: its first 80 bytes, then 64 KiB
  // skipped, read 128 bytes at a time.
  WriteFile("zeros.doc", std::string(1 << 20, '\0'));
  Host.Reads = 0;
  std::uint64_t zeros = Host.Frame();
  Host.At(zeros + 4, HoldKey(KeySpace));
  Host.At(zeros + 6, ReleaseKey(KeySpace));
  ShowDocument(Path("zeros.doc"));
  EXPECT_LE(Host.Reads, (80 + (64 << 10)) / 128 + 2);
  // Lines of 5000 bytes: the megabyte ends inside line 209, the last shown
  // once Down has been held long enough to scroll through all of them (one
  // line a frame).
  WriteFile("long.doc", lines5000);
  std::vector<std::string> rows;
  std::uint64_t start = Host.Frame();
  Host.At(start + 2, HoldKey(KeyDown));
  CaptureAt(start + 260, rows);
  Host.At(start + 261, HoldKey(KeySpace));
  ShowDocument(Path("long.doc"));
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[23].substr(0, 8), NumberedLine(209));
}

struct FailureCase {
  const char* Name;
  const char* File;  // absent: the open fails
  std::uint16_t TestHost::*Fault;
  std::uint16_t Code;
  const char* Line;
  const char* Meaning;  // in the line naming the file on standard error
};

// Every failure of the document's file ends the program with its DOS code.
TEST_F(DocTest, FileFailuresStopTheProgram) {
  const FailureCase cases[] = {
      {"open", "absent.doc", nullptr, 2, "Runtime error 002 at 0001:03B2.\r\n", "file not found"},
      {"read", "f.doc", &TestHost::ReadError, 30, "Runtime error 030 at 0001:03E7.\r\n", "read fault"},
      {"close", "f.doc", &TestHost::CloseError, 6, "Runtime error 006 at 0001:0419.\r\n", "invalid handle"},
  };
  WriteNumbered("f.doc", 3);
  for (const FailureCase& c : cases) {
    Host.Stdout.clear();
    Host.Stderr.clear();
    if (c.Fault != nullptr) Host.*c.Fault = c.Code;
    std::uint64_t start = Host.Frame();
    try {
      ShowDocument(Path(c.File));
      ADD_FAILURE() << c.Name << ": returned";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.Code, c.Code) << c.Name;
    }
    EXPECT_EQ(Host.Stdout, c.Line) << c.Name;
    EXPECT_EQ(Host.Stderr, std::string(c.Line, std::strlen(c.Line) - 2) + "\n" + Path(c.File) + ": " + c.Meaning + "\n")
        << c.Name;
    EXPECT_EQ(Host.Frame(), start) << c.Name << ": stopped before the screen changed";
  }
}

}  // namespace
