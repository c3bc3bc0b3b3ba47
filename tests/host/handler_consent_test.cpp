// The remembered agreements to a collection's handlers, and the question
// that asks for one: an agreement holds for exactly the list file and the
// handler lines agreed to; the question shows every line as it stands,
// control characters visible, long lines wrapped, and always fits the
// screen with its two answers.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/shared/consent_prompt.h"
#include "host/shared/handler_consent.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<HandlerLine>;

// Two lines are the least that lets the cases below change one, drop one or swap them.
const Lines Viewer = {{".txt", "less"}, {".mag", "mview -q"}};

TEST(HandlerConsent, AnAgreementHoldsForExactlyTheLinesAgreedTo) {
  TempFolder folder("pxavu-consent");
  // The folders state and pxavu are not made here, so RememberHandlers has to create them on the
  // way to the file.
  const std::string store = folder.Path + "/state/pxavu/handlers-agreed";
  const std::string list = "/home/me/pictures/pxavu.lst";
  EXPECT_FALSE(HandlersAgreed(store, list, Viewer)) << "nothing is agreed before the file exists";
  ASSERT_EQ(RememberHandlers(store, list, Viewer), 0);
  // The mask leaves only the permission bits for owner, group and others, so a set-group-ID bit on
  // the folder does not disturb the comparison. The folder must be open to its owner alone.
  EXPECT_EQ(fs::status(folder.Path + "/state").permissions() & fs::perms::all, fs::perms::owner_all);

  // Each row but the first differs from the agreement in one respect. A row that wrongly counts as
  // agreed therefore names the part that the comparison overlooks.
  const struct {
    const char* What;
    std::string List;
    Lines Handlers;
    bool Agreed;
  } cases[] = {
      {"the same list file and lines", list, Viewer, true},
      {"a command changed", list, {{".txt", "less"}, {".mag", "mview -q;x"}}, false},
      {"an extension changed", list, {{".TXT", "less"}, {".mag", "mview -q"}}, false},
      {"a line added", list, {{".txt", "less"}, {".mag", "mview -q"}, {".pi", "sh"}}, false},
      {"a line gone", list, {{".txt", "less"}}, false},
      {"the lines in another order", list, {{".mag", "mview -q"}, {".txt", "less"}}, false},
      {"another list file", "/home/me/other/pxavu.lst", Viewer, false},
      {"a list file whose name differs only where escaping could blur it", "/home/me/pictures/pxavu%2Elst", Viewer,
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(HandlersAgreed(store, c.List, c.Handlers), c.Agreed) << c.What;
}

TEST(HandlerConsent, ANewAgreementReplacesTheOldOneOfItsListOnly) {
  TempFolder folder("pxavu-consent");
  const std::string store = folder.Path + "/handlers-agreed";
  const Lines changed = {{".txt", "less -R"}};
  // The escape, line break, percent and hash characters here, and the list name below that starts
  // with a hash and ends in a line break, would upset a store of one line per list if they were
  // written raw.
  const Lines strange = {{".t\x1b]0;x\x07", "cmd\twith\r\ncontrol %41 # bytes"}};
  ASSERT_EQ(RememberHandlers(store, "/a b/one.lst", Viewer), 0);
  ASSERT_EQ(RememberHandlers(store, "#/two.lst\n", strange), 0);
  // Same list as the first call, with other lines: this must take the place of the first agreement
  // and leave the one for the second list alone.
  ASSERT_EQ(RememberHandlers(store, "/a b/one.lst", changed), 0);
  EXPECT_FALSE(HandlersAgreed(store, "/a b/one.lst", Viewer));
  EXPECT_TRUE(HandlersAgreed(store, "/a b/one.lst", changed));
  EXPECT_TRUE(HandlersAgreed(store, "#/two.lst\n", strange));
  std::string text = FileText(store);
  // Three calls named two lists, so 2 + 2 = 4. An old agreement left in place would give 5, and an
  // unescaped line break would also raise the count.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "two lines of heading, one line per list file";
  // The store must be the only entry left in the folder, so a helper file used while writing may
  // not stay behind.
  for (const auto& entry : fs::directory_iterator(folder.Path)) {
    EXPECT_EQ(entry.path().filename(), "handlers-agreed") << "left behind: " << entry.path();
  }
}

TEST(HandlerConsent, AStoreThatIsNoFileAgreesToNothing) {
  TempFolder folder("pxavu-consent");
  const std::string store = folder.Path + "/handlers-agreed";
  // A plain open of a FIFO for reading waits until a writer comes, so a store opened without
  // looking at its type could hang the test instead of failing it.
  ASSERT_EQ(mkfifo(store.c_str(), 0600), 0);
  EXPECT_FALSE(HandlersAgreed(store, "/x.lst", Viewer));
  EXPECT_NE(RememberHandlers(store, "/x.lst", Viewer), 0) << "a FIFO is not replaced";
}

TEST(HandlerConsent, TheFileLivesInTheUsersState) {
  const char* savedState = getenv("XDG_STATE_HOME");
  const char* savedHome = getenv("HOME");
  // The text is copied because setenv and unsetenv may invalidate what getenv returned. From here
  // on the two pointers serve only to tell a set variable from an unset one.
  std::string state = savedState ? savedState : "", home = savedHome ? savedHome : "";
  const struct {
    const char* State;  // nullptr: unset
    const char* Home;
    const char* File;
  } cases[] = {
      {"/s", "/h", "/s/pxavu/handlers-agreed"},
      {nullptr, "/h", "/h/.local/state/pxavu/handlers-agreed"},
      {"relative/state", "/h", "/h/.local/state/pxavu/handlers-agreed"},
      {"", "/h", "/h/.local/state/pxavu/handlers-agreed"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    c.State ? setenv("XDG_STATE_HOME", c.State, 1) : unsetenv("XDG_STATE_HOME");
    c.Home ? setenv("HOME", c.Home, 1) : unsetenv("HOME");
    // A relative or empty state folder counts as unset and falls back to the home folder; with
    // neither variable set the path is empty. EXPECT rather than ASSERT lets a failing row still
    // reach the restoring lines below.
    EXPECT_EQ(ConsentFile(), c.File) << (c.State ? c.State : "(unset)");
  }
  savedState ? setenv("XDG_STATE_HOME", state.c_str(), 1) : unsetenv("XDG_STATE_HOME");
  savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

// The cells a row takes on the screen (a character of U+1100 and up counts
// two, as the Japanese characters here do).
int Cells(const std::string& utf8) {
  int cells = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone gives the length of the character, so the text must be valid UTF-8 and i
    // must stand on a lead byte.
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Lead byte EFh with a second byte of BDh or more means U+FF40 and up, where the half-width
    // katakana lie, and counts one cell. 日 is E6h 97h A5h and counts two.
    cells += length >= 3 && !(lead == 0xEF && static_cast<unsigned char>(utf8[i + 1]) >= 0xBD) ? 2 : 1;
    i += length;
  }
  return cells;
}

// Each row ends in a line break, so a search for "less\n" also proves that nothing follows the
// command on its row.
std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

TEST(ConsentPrompt, ShowsEveryLineAsItStandsWithControlCharactersVisible) {
  const Lines lines = {
      {".txt", "less"},
      {".t\x1b" "x", "view\x07\tnow"},
      {".doc", "\x93\xfa\x96\x7b"},  // Shift-JIS
  };
  std::vector<std::string> rows = ConsentPromptRows("my\x1b[2J.lst", lines);
  std::string text = Joined(rows);
  EXPECT_NE(text.find("my^[[2J.lst names"), std::string::npos) << text;
  // The command starts at column 16: two spaces, then the extension padded to 14 cells. In the
  // next row the escape shown as ^[ takes two of those cells, so the padding shrinks to match.
  EXPECT_NE(text.find("  .txt          less\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  .t^[x         view^G^Inow\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  .doc          日本\n"), std::string::npos) << text;
  // Finding the caret forms does not rule out that the raw bytes were written as well, so their
  // absence is checked separately.
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\x07'), std::string::npos);
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The command of the prompt's one handler, its rows put together again.
std::string Unwrapped(const std::vector<std::string>& rows) {
  std::string command;
  for (const std::string& row : rows) {
    // The row with the extension starts the command, and rows indented by 16 spaces carry it on.
    // Requiring a command already begun keeps an indented row above the handler from being taken
    // for a continuation.
    bool first = row.rfind("  .", 0) == 0, more = !command.empty() && row.rfind(std::string(16, ' '), 0) == 0;
    if (first || more) command += row.substr(16);
  }
  return command;
}

TEST(ConsentPrompt, LongLinesWrap) {
  const struct {
    const char* What;
    std::string Command;
    std::string Shown;
  } cases[] = {
      {"50 control bytes in 100 cells", std::string(50, '\x01'), Repeated("^A", 50)},
      {"35 wide characters in 70 cells and a short word", Repeated("\x88\x9f", 35) + " ab", Repeated("亜", 35) + " ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<std::string> rows = ConsentPromptRows("pxavu.lst", {{".ext", c.Command}});
    for (const std::string& row : rows) EXPECT_LE(Cells(row), 75) << row;
    // Measured against a prompt whose command is one character, so the heading and other fixed
    // rows cancel out and only the wrapping adds rows.
    EXPECT_GT(rows.size(), ConsentPromptRows("pxavu.lst", {{".ext", "x"}}).size()) << "the line took two rows";
    // Wrapping may neither drop nor add anything, not even the space before the short word, which
    // lies near a possible break.
    EXPECT_EQ(Unwrapped(rows), c.Shown);
  }
}

TEST(ConsentPrompt, WhatDoesNotFitIsCountedAndTheAnswersStayOnTheScreen) {
  for (std::size_t count : {1u, 10u, 30u, 80u}) {
    SCOPED_TRACE(count);
    // The command is 3 + 47 = 50 characters, which with the 16 columns before it makes 66. That
    // fits one row of 75, so each row starting with the extension stands for one handler.
    Lines lines(count, HandlerLine{".pi", "sh " + std::string(47, 'x')});
    std::vector<std::string> rows = ConsentPromptRows("pxavu.lst", lines);
    std::size_t shown = 0;
    for (const std::string& row : rows) shown += row.rfind("  .pi", 0) == 0;
    std::string text = Joined(rows);
    bool counted = text.find("... and " + std::to_string(count - shown) + " more handler lines") != std::string::npos;
    // The message must appear exactly when handlers were left out. If all are shown, the text
    // searched for says 0 more, and it must be absent.
    EXPECT_EQ(counted, shown < count) << text;
    EXPECT_GE(shown, std::min<std::size_t>(count, 5));
    ConsentPrompt prompt = DrawConsentPrompt("pxavu.lst", lines);
    EXPECT_EQ(prompt.Image.Width, 640);
    EXPECT_EQ(prompt.Image.Height, 400);
    // A text row is 16 pixels high, so this is the bottom edge of the text.
    EXPECT_GE(prompt.Run.Y, static_cast<int>(rows.size()) * 16) << "the buttons come after the text";
    EXPECT_LE(prompt.Run.Y + prompt.Run.Height + 24, 400) << "the buttons and their keys are on the screen";
    EXPECT_LE(prompt.Run.X + prompt.Run.Width, prompt.DontRun.X) << "the buttons do not overlap";
  }
}

}  // namespace
