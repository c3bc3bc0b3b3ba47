// Text bound for a terminal: printable characters pass, every control
// character that could steer the terminal is shown as cat -v shows it.
#include <gtest/gtest.h>

#include "host/posix/terminal_text.h"

namespace {

TEST(TerminalText, ControlCharactersAreShownNotSent) {
  const struct {
    const char* What;
    std::string Bytes, Shown;
  } cases[] = {
      {"plain text and line ends", "a\tb\r\nc\n", "a\tb\r\nc\n"},
      {"Japanese text", "日本語 ｶﾅ", "日本語 ｶﾅ"},
      {"a window title", "\x1b]0;owned\x07", "^[]0;owned^G"},
      {"the clipboard", "\x1b]52;c;aGk=\x07", "^[]52;c;aGk=^G"},
      {"a cleared screen", "\x1b[2J\x1b[H", "^[[2J^[[H"},
      {"NUL, BS and DEL", std::string("\0\x08\x7f", 3), "^@^H^?"},
      {"C1 controls as UTF-8 (CSI, NEL)", "\xc2\x9b" "2J\xc2\x85", "M-^[2JM-^E"},
      {"a no-break space is printable", "\xc2\xa0", "\xc2\xa0"},
      {"bytes of no UTF-8 character", "\xe9t\xff", "M-itM-^?"},
      {"a cut UTF-8 character", "\xe6\x97", "M-fM-^W"},
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleOnTerminal(c.Bytes), c.Shown) << c.What;
}

TEST(TerminalText, InOneLineOfAMessageLineEndsAreShownToo) {
  EXPECT_EQ(VisibleInLine("a\tb\r\nc"), "a^Ib^M^Jc");
  EXPECT_EQ(VisibleInLine("x\x1b[31m"), "x^[[31m");
}

}  // namespace
