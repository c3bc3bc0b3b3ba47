// Text files read line by line: line ends, the 80-byte limit, 1Ah, lines
// that straddle the read buffer, and the limits on what is read at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos.h"
#include "machine/dos_fixture.h"
#include "machine/text_file.h"

namespace {

constexpr TextLimits NoLimits{0xFFFF'FFFFu, 0xFFFF'FFFFu};

std::vector<std::string> ReadAllLines(const std::string& path, TextLimits limits = NoLimits,
                                      std::uint32_t* bytesRead = nullptr) {
  TextFile file;
  std::vector<std::string> lines;
  EXPECT_EQ(TextOpen(file, path, limits), DosOk);
  bool atEnd = false;
  while (TextAtEnd(file, atEnd) == DosOk && !atEnd) {
    ShortString<80> line;
    EXPECT_EQ(TextReadLine(file, line), DosOk);
    lines.emplace_back(line.View());
  }
  if (bytesRead != nullptr) *bytesRead = file.BytesRead;
  EXPECT_EQ(TextClose(file), DosOk);
  return lines;
}

TEST(DosTextFile, Lines) {
  ScratchDirectory scratch;
  TestHost host;
  StartDosMachine(host);
  std::string long100(100, 'x');
  long100[79] = 'y';
  long100[80] = 'z';
  // A CR LF that falls across the 128-byte read buffer: CR is byte 127.
  std::string straddle = std::string(80, 'a') + "\r\n" + std::string(45, 'b') + "\r" + "\nc";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"CR LF lines, last without end", "one\r\ntwo\r\nthree", {"one", "two", "three"}},
      {"CR alone ends a line", "a\rb\r", {"a", "b"}},
      {"only one LF belongs to the line end", "a\r\n\nb", {"a", "\nb"}},
      {"LF alone is an ordinary byte", "a\nb\nc", {"a\nb\nc"}},
      {"blank lines", "\r\n\r\nx", {"", "", "x"}},
      {"1Ah ends the file",
       "a\r\nb\x1a"
       "c\r\nd",
       {"a", "b"}},
      {"1Ah at the start",
       "\x1a"
       "abc",
       {}},
      {"1Ah in the skipped rest",
       long100.substr(0, 90) + "\x1a"
                               "more",
       {long100.substr(0, 80)}},
      {"only 80 bytes of a line", long100 + "\r\nnext", {long100.substr(0, 80), "next"}},
      {"line of exactly 80", std::string(80, 'q') + "\r\nr", {std::string(80, 'q'), "r"}},
      {"CR LF across the buffer", straddle, {std::string(80, 'a'), std::string(45, 'b'), "c"}},
      {"long file",
       std::string(300, 'k') + "\r\n" + std::string(300, 'm'),
       {std::string(80, 'k'), std::string(80, 'm')}},
  };
  for (const Case& c : cases) {
    WriteHostFile("t.txt", c.bytes);
    EXPECT_EQ(ReadAllLines("t.txt"), c.lines) << c.what;
  }
}

// Past a limit the rest of the file is ignored, as if it ended there.
TEST(DosTextFile, Limits) {
  ScratchDirectory scratch;
  TestHost host;
  StartDosMachine(host);
  const std::string line100 = std::string(100, 'x') + "\r\nnext";
  struct Case {
    const char* what;
    std::string bytes;
    TextLimits limits;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the file's bytes end at the limit", "one\r\ntwo\r\nthree", {10, 100}, {"one", "two"}},
      {"the limit inside a line cuts it there", "one\r\ntwo\r\nthree", {7, 100}, {"one", "tw"}},
      {"a line's rest within the skip", line100, {1000, 20}, {std::string(80, 'x'), "next"}},
      {"a line's rest past the skip ends the file", line100, {1000, 19}, {std::string(80, 'x')}},
  };
  for (const Case& c : cases) {
    WriteHostFile("t.txt", c.bytes);
    EXPECT_EQ(ReadAllLines("t.txt", c.limits), c.lines) << c.what;
  }
  // A file of zero bytes with no line end is read only as far as its first
  // line's skip, whatever its size.
  WriteHostFile("zeros", std::string(4u << 20, '\0'));
  std::uint32_t bytesRead = 0;
  EXPECT_EQ(ReadAllLines("zeros", {1u << 20, 64u << 10}, &bytesRead), std::vector<std::string>{std::string(80, '\0')});
  EXPECT_LE(bytesRead, 80u + (64u << 10) + 128u);
}

TEST(DosTextFile, Errors) {
  ScratchDirectory scratch;
  TestHost host;
  StartDosMachine(host);
  TextFile file;
  EXPECT_EQ(TextOpen(file, "absent.txt", NoLimits), DosFileNotFound);
  EXPECT_EQ(TextOpen(file, "nodir\\absent.txt", NoLimits), DosPathNotFound);
  EXPECT_EQ(TextClose(file), DosInvalidHandle);
  // A handle closed under the reader makes its next read fail.
  WriteHostFile("t.txt", "line\r\n");
  ASSERT_EQ(TextOpen(file, "t.txt", NoLimits), DosOk);
  ASSERT_EQ(DosClose(file.Handle), DosOk);
  bool atEnd = false;
  EXPECT_EQ(TextAtEnd(file, atEnd), DosInvalidHandle);
  EXPECT_EQ(TextClose(file), DosInvalidHandle);
}

}  // namespace
