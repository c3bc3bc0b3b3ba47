// A host program's output on its way to the console: UTF-8 converted to
// code page 932, Shift-JIS left as it is (each line told apart by itself), a CR before every lone LF, and a
// UTF-8 character cut between two reads put together again.
#include <gtest/gtest.h>

#include <vector>

#include "host/posix/program_text.h"
#include "machine/sjis.h"

namespace {

TEST(ProgramText, OutputBecomesConsoleBytes) {
  const std::string nihon = Utf8ToSjis("日本");
  const struct {
    const char* What;
    std::vector<std::string> Pieces;
    std::string Console;
  } cases[] = {
      {"UTF-8 text and a lone LF", {"日本 ok\n"}, nihon + " ok\r\n"},
      {"Shift-JIS as it is", {nihon + "\r\n"}, nihon + "\r\n"},
      {"a UTF-8 line and a Shift-JIS line in one read", {"日本\n" + nihon + "\n"}, nihon + "\r\n" + nihon + "\r\n"},
      {"ASCII with CR LF and LF", {"a\r\nb\n"}, "a\r\nb\r\n"},
      {"CR and LF in two reads", {"a\r", "\nb"}, "a\r\nb"},
      {"a UTF-8 character cut between reads", {"x\xe6\x97", "\xa5\xe6\x9c\xac"}, "x" + nihon},
      {"a Shift-JIS lead byte that looked like UTF-8", {"ab\xe0", "\x40!"}, "ab\xe0\x40!"},
      {"a cut character at the end stays as it was", {"ab\xe6\x97"}, "ab\xe6\x97"},
      {"a character with no Shift-JIS form", {"snow \xe2\x98\x83\n"}, "snow ?\r\n"},
  };
  for (const auto& c : cases) {
    ProgramText text;
    std::string console;
    for (const std::string& piece : c.Pieces) console += text.Take(piece);
    console += text.Finish();
    EXPECT_EQ(console, c.Console) << c.What;
  }
}

}  // namespace
