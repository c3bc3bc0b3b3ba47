// The list file read into the Catalogue: bytes in, tables and counters out.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "machine/dos.h"
#include "machine/dos_fixture.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

struct Expected {
  // firstMenuItem is an index into entries, which also hold the handlers and opening pictures in
  // file order; it equals the size of entries when the list has no menu items.
  int handlers, firstMenuItem;
  Entries entries;  // LastItem is entries.size() - 1
};

struct Case {
  const char* what;
  std::string bytes;
  Expected expected;
};

// Compares the three counters and then every slot of the table, not just the filled ones. Slots
// past the expected entries must hold an empty name and an empty title, which is how remains of an
// earlier read are noticed.
void ExpectCatalogue(const Expected& e, const char* what) {
  EXPECT_EQ(HandlerCount, e.handlers) << what;
  EXPECT_EQ(FirstMenuItem, e.firstMenuItem) << what;
  EXPECT_EQ(LastItem, static_cast<int>(e.entries.size()) - 1) << what;
  for (int i = 0; i < CatalogueSize; ++i) {
    std::pair<std::string, std::string> stored(ItemNames[i].View(), ItemTitles[i].View());
    std::pair<std::string, std::string> wanted = i < static_cast<int>(e.entries.size())
                                                     ? e.entries[i]
                                                     : std::pair<std::string, std::string>();
    EXPECT_EQ(stored, wanted) << what << ", entry " << i;
  }
}

class ListFile : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so host output starts fresh there but piles up
  // across the reads within one test.
  void SetUp() override { StartDosMachine(host); }
  // Leaves entries of an earlier read behind, so that each read must clear them.
  void Parse(const std::string& bytes) {
    WriteHostFile("pics.lst", bytes);
    ParseListFile("pics.lst");
  }

  ScratchDirectory scratch;
  TestHost host;
};

TEST_F(ListFile, Rules) {
  const std::string title60(60, 'T');
  // A 58-byte name, a TAB, and a title from byte 60 to byte 100.
  const std::string line100 =
      std::string(58, 'n') + "\t" + "abcdefghijklmnopqrstu" + std::string(20, 'x');
  // In the sample, .mag takes slot 0 and is the one handler, and title1 and title2 take slots 1
  // and 2. The marker therefore puts the first menu item at 3, where cat01 lands, making LastItem
  // 3 as well. Comment and marker lines take no slot.
  const Case cases[] = {
      {"the sample collection",
       ";sample collection\r\n.mag\t\tmview\r\ntitle1\r\ntitle2\tlogo\r\n#\r\n"
       "cat01\tThe first cat\r\n",
       {1, 3, {{".mag", "mview"}, {"title1", ""}, {"title2", "logo"}, {"cat01", "The first cat"}}}},
      {"empty file", "", {0, 0, {}}},
      {"comments only", ";a\r\n;b\r\n", {0, 0, {}}},
      {"no marker: everything is a menu item",
       ".mag\tv\r\na\r\nb",
       {1, 0, {{".mag", "v"}, {"a", ""}, {"b", ""}}}},
      {"marker last: no menu items", "a\r\nb\r\n#", {0, 2, {{"a", ""}, {"b", ""}}}},
      {"marker after the handlers", ".a\tx\r\n#\r\nm", {1, 1, {{".a", "x"}, {"m", ""}}}},
      {"the last marker counts",
       "a\r\n#\r\nb\r\n#rest ignored\r\nc",
       {0, 2, {{"a", ""}, {"b", ""}, {"c", ""}}}},
      {"only the first byte makes a comment", " ;x\r\n", {0, 0, {{" ;x", ""}}}},
      {"leading TAB: empty name", "\t\ttitle\tnote", {0, 0, {{"", "title\tnote"}}}},
      {"name and TABs only: empty title", "name\t\t\t\r\n", {0, 0, {{"name", ""}}}},
      {"handler without TAB", ".doc", {1, 0, {{".doc", ""}}}},
      {"late handler line still counts", "a\r\n#\r\n.x\tcmd", {1, 1, {{"a", ""}, {".x", "cmd"}}}},
      {"name cut to 12, title to 50",
       "abcdefghijklmn\t" + title60,
       {0, 0, {{"abcdefghijkl", title60.substr(0, 50)}}}},
      {"100-byte line: title from byte 60 keeps 21",
       line100,
       {0, 0, {{std::string(12, 'n'), "abcdefghijklmnopqrstu"}}}},
      {"only the first run of TABs separates", "n\t\ttitle\tnote", {0, 0, {{"n", "title\tnote"}}}},
      {"blanks are ordinary bytes", " a b \t t ", {0, 0, {{" a b ", " t "}}}},
      {"LF-only line ends: one line", "a\tb\nc\td\n", {0, 0, {{"a", "b\nc\td\n"}}}},
      {"blank lines are skipped", "\r\n\r\na\r\n\r\n#\r\n\r\nb", {0, 1, {{"a", ""}, {"b", ""}}}},
      {"1Ah ends the file",
       "a\r\n\x1a"
       "b\r\n",
       {0, 0, {{"a", ""}}}},
      {"Shift-JIS titles as bytes",
       "cat\t\x94\x4C\x82\xcc\x8e\xca\x90\x5e",
       {0, 0, {{"cat", "\x94\x4C\x82\xcc\x8e\xca\x90\x5e"}}}},
  };
  for (const Case& c : cases) {
    // Fills two slots with a name in both and a title in the first, so a case with fewer entries
    // fails if the next read leaves old text or counters standing.
    Parse("x\tleft over\r\ny\r\n");
    Parse(c.bytes);
    ExpectCatalogue(c.expected, c.what);
  }
  // Nothing clears Stderr in this test, so this covers all the cases at once: even cutting a long
  // name or title gives no warning.
  EXPECT_EQ(host.Stderr, "");
}

TEST_F(ListFile, EntriesPastTheTableAreDroppedWithOneWarning) {
  std::string bytes = ".a\tcmd\r\nopen\r\n#\r\n";
  Expected expected{1, 2, {{".a", "cmd"}, {"open", ""}}};
  for (int i = 0; i < 81; ++i) {
    std::string name = "item" + std::to_string(i);
    bytes += name + "\tTitle " + std::to_string(i) + "\r\n";
    // Two entries come before the items, so item0 to item77 fill slots 2 to 79. The dropped ones
    // are item78, item79, item80 and .late, which makes the 4 in the warning.
    if (i < 78) expected.entries.emplace_back(name, "Title " + std::to_string(i));
  }
  bytes += ".late\tcmd\r\n#\r\n";  // past the table: no handler, but the marker still counts
  Parse(bytes);
  // The final marker comes after the table is full, so the first menu item becomes 80, the number
  // of stored entries, and not 84, the number of lines that asked for a slot.
  ExpectCatalogue({1, 80, expected.entries}, "81 items after 2 entries");
  EXPECT_EQ(host.Stderr, "pics.lst: 4 entries past the 80th ignored\n");

  host.Stderr.clear();
  // The titles are spelled "Title 78", so the search stops at the name of the first dropped item.
  // That leaves 2 + 78 entries, a full table with nothing over, which must not warn.
  Parse(bytes.substr(0, bytes.find("item78")));  // exactly 80 entries
  EXPECT_EQ(LastItem, 79);
  EXPECT_EQ(host.Stderr, "");
}

// Reading stops at 16 MiB; what was read stays, and standard error says
// once that the rest was ignored. A file of exactly 16 MiB is read whole.
TEST_F(ListFile, AListOverSixteenMebibytesIsCutWithOneWarning) {
  constexpr std::size_t Limit = 16u << 20;
  const std::string head = "#\r\nfirst\tThe first\r\n";
  const std::string filler = ";" + std::string(78, 'c') + "\r\n";  // 81 bytes
  std::string body = head;
  while (body.size() + filler.size() + 2 <= Limit - 11) body += filler;
  // The loop above stops with at least 2 bytes left for the line end, so this unsigned subtraction
  // cannot wrap. The padding is a comment line and adds no entry.
  body += std::string(Limit - 11 - 2 - body.size(), ';') + "\r\n";  // a comment line up to 11 bytes short
  const std::string tail = "last\tLast\r\n";                    // 11 bytes
  ASSERT_EQ(body.size() + tail.size(), Limit);
  // The body ends 11 bytes before the limit, so the tail fits exactly and "more" begins just past
  // it. In the last case the 11 bytes are "late", a TAB and "Late t", so the cut line is still
  // stored, with a shortened title.
  const struct {
    const char* What;
    std::string Bytes;
    Entries Read;
    const char* Stderr;
  } cases[] = {
      {"exactly 16 MiB", body + tail, {{"first", "The first"}, {"last", "Last"}}, ""},
      {"one line more", body + tail + "more\r\n", {{"first", "The first"}, {"last", "Last"}},
       "pics.lst: only the first 16 MiB read; the rest was ignored\n"},
      {"cut inside a line", body + "late\tLate that goes on\r\n", {{"first", "The first"}, {"late", "Late t"}},
       "pics.lst: only the first 16 MiB read; the rest was ignored\n"},
  };
  for (const auto& c : cases) {
    host.Stderr.clear();
    Parse(c.Bytes);
    // The marker is the first line of the file, before any entry, hence a first menu item of 0.
    ExpectCatalogue({0, 0, c.Read}, c.What);
    EXPECT_EQ(host.Stderr, c.Stderr) << c.What;
  }
}

TEST_F(ListFile, FailuresStopWithTheDosError) {
  struct Failure {
    const char* path;
    // The DOS error number: 2 for file not found, 3 for path not found, 5 for access denied. The
    // same number appears as three digits in the printed line.
    int code;
    const char* line;
  };
  const Failure failures[] = {
      {"absent.lst", 2, "Runtime error 002 at 0000:0A3C.\r\n"},
      {"nodir\\absent.lst", 3, "Runtime error 003 at 0000:0A3C.\r\n"},
      {".", 5, "Runtime error 005 at 0000:0A3C.\r\n"},  // a directory
  };
  for (const Failure& f : failures) {
    host.Stdout.clear();
    // No expected code is -1, so a call that returns without throwing ProgramExit fails the
    // comparison below.
    int code = -1;
    try {
      ParseListFile(f.path);
    } catch (const ProgramExit& exit) {
      code = exit.Code;
    }
    EXPECT_EQ(code, f.code) << f.path;
    EXPECT_EQ(host.Stdout, f.line) << f.path;
  }
}

}  // namespace
