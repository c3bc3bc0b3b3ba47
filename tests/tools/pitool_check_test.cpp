// pitool check: how each file of the collection was found (inside a
// container, as raw bytes, by case, by normalisation), what is missing or
// does not decode, what the list format cuts, and the exit code that says
// whether every entry has what the list promises.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/container/dos_names.h"
#include "machine/sjis.h"
#include "support/container_files.h"
#include "tools/pitool_fixture.h"

namespace fs = std::filesystem;

namespace {

// Gives each test the fixture collection in memory as members_; a test writes it out in the shape
// it needs (an archive, loose files, renamed files) and runs the real programs on the result.
// Member names are Shift-JIS bytes, so a test converts them with SjisToUtf8 before it looks for
// them in a report.
class PitoolCheck : public PitoolTest {
 protected:
  void SetUp() override {
    PitoolTest::SetUp();
    members_ = WithVoicedKanaItem(FixtureCollection());
  }
  // Makes the folders on the way to name, so a test can write straight to "raw/NAME". The stream
  // is a temporary that closes at the end of its statement, so the file is complete before a
  // program is started on it.
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    fs::path path = PathOf(name);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The name is compared byte for byte: it has to be the Shift-JIS name with the case the fixture
  // uses, such as ".PI". A name that matches nothing gives back the whole collection.
  std::vector<ContainerMember> Without(const std::string& name) const {
    std::vector<ContainerMember> members;
    for (const ContainerMember& member : members_) {
      if (member.Name != name) members.push_back(member);
    }
    return members;
  }
  std::vector<ContainerMember> members_;
};

// Text with every run of blanks made one blank.
std::string OneBlankPerRun(const std::string& text) {
  std::string result;
  for (char c : text) {
    // A blank is dropped only when the last character kept is a blank too, so "a   b" becomes "a
    // b". Line breaks are kept, which lets a part that begins with "\n" still demand the start of
    // a line.
    if (c != ' ' || result.empty() || result.back() != ' ') result += c;
  }
  return result;
}

// True when text holds part, where a run of blanks stands for any run of
// blanks (the report's columns are as wide as their widest text).
bool Contains(const std::string& text, const std::string& part) {
  return OneBlankPerRun(text).find(OneBlankPerRun(part)) != std::string::npos;
}

TEST_F(PitoolCheck, SaysHowEachFileWasFound) {
  struct Case {
    const char* label;
    std::function<void()> make;
    std::string argument;
    std::vector<std::string> lines;  // parts of the report
  };
  // Each case writes into a folder of its own, so files left by an earlier case cannot answer for
  // a later one. The lambdas only run when the loop calls make.
  const Case cases[] = {
      {"zip", [&] { WriteBytes("zip/GALLERY.ZIP", MakeArchive(ArchiveKind::ZipSjis, members_)); }, "zip/GALLERY.ZIP",
       {"GALLERY.LST in zip/GALLERY.ZIP (ZIP archive): 1 handler, 1 opening picture, 13 menu items",
        "\xe8\xa1\xa8\xe7\xb4\x99.pi      found inside the container (picture)",  // 表紙
        "NOTE01.TXT   found inside the container (for cat)"}},
      {"raw bytes",
       [&] {
         // The member names go to the file system unconverted, so the names on disk are Shift-JIS
         // and not UTF-8.
         for (const ContainerMember& member : members_) WriteBytes("raw/" + member.Name, member.Bytes);
       },
       "raw/GALLERY.LST", {"\xe6\xa1\x9c\xe8\x8a\xb1.pi     found as raw Shift-JIS bytes (picture)"}},  // 桜花
      {"lower case", [&] { WriteMembers(PathOf("lower"), LowerCaseNames(members_)); }, "lower/gallery.lst",
       {"NOTE01.TXT   found by case as note01.txt (for cat)"}},
      {"decomposed",
       [&] {
         for (const ContainerMember& member : members_) {
           // Decomposed, a voiced kana such as ガ becomes カ and a combining mark, so the name on
           // disk differs in its bytes from the composed name the report prints. A name without
           // such characters would match directly and not reach the normalisation.
           WriteBytes("nfd/" + NormalisedUtf8(SjisToUtf8(member.Name), true), member.Bytes);
         }
       },
       "nfd/GALLERY.LST", {"\xe3\x82\xac\xe3\x82\xa4\xe3\x83\x89.pi    found by Unicode normalisation (picture)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.make();
    ToolRun run = Run({"check", c.argument});
    EXPECT_EQ(run.ExitCode, 0) << run.Stdout << run.Stderr;
    EXPECT_EQ(run.Stderr, "");
    for (const std::string& line : c.lines) EXPECT_TRUE(Contains(run.Stdout, line)) << line << "\n" << run.Stdout;
    EXPECT_TRUE(Contains(run.Stdout, "\nEvery entry has what the list promises.\n")) << run.Stdout;
  }
}

// A picture taken out of the archive: check names it and exits 1, and
// pxavu says at start-up how many pictures are missing.
TEST_F(PitoolCheck, ARemovedPictureIsReported) {
  const std::string sakura = "\x8d\xf7\x89\xd4";  // 桜花
  WriteBytes("GALLERY.ZIP", MakeArchive(ArchiveKind::ZipSjis, Without(sakura + ".PI")));
  ToolRun run = Run({"check", "GALLERY.ZIP"});
  EXPECT_EQ(run.ExitCode, 1) << run.Stdout;
  const std::string utf8 = SjisToUtf8(sakura);
  EXPECT_TRUE(Contains(run.Stdout, utf8 + ".pi      missing (picture)")) << run.Stdout;
  EXPECT_TRUE(Contains(run.Stdout, "problem: neither " + utf8 + ".pi nor " + utf8 + ".doc nor a file for a handler is there"))
      << run.Stdout;
  EXPECT_TRUE(Contains(run.Stdout, "\n1 entry lacks what the list promises")) << run.Stdout;

  std::ofstream(PathOf("quit.script")) << "wait 300\ntype pf5\nwait 50\n";
  // The cache folder is set inside the test's folder, so this run neither finds nor leaves
  // anything in the user's own cache.
  ToolRun viewer = RunShell("XDG_CACHE_HOME=" + ShellQuoted(PathOf("cache")) + " " +
                            ShellQuoted(std::string(PXAVU_BINARY_DIR) + "/pxavu") + " --headless --script quit.script" +
                            " GALLERY.ZIP");
  // The missing picture costs the viewer only a warning: it still exits 0, where check exits 1 for
  // the same archive.
  EXPECT_EQ(viewer.ExitCode, 0) << viewer.Stderr;
  EXPECT_EQ(viewer.Stderr, "pxavu: 1 of the 15 pictures of GALLERY.LST is missing (pitool check says which)\n");
}

// An item of a handled file alone opens that file: nothing is missing.
TEST_F(PitoolCheck, AnItemWithOnlyAHandledFileLacksNothing) {
  // The line before the "#" marker hands .txt files to cat; the item after it has neither notes.pi
  // nor notes.doc, so notes.txt is all that can satisfy it.
  WriteBytes("only/ONLY.LST", ".txt\tcat\r\n#\r\nnotes\tNotes\r\n");
  WriteBytes("only/notes.txt", "a note\r\n");
  ToolRun run = Run({"check", "only/ONLY.LST"});
  EXPECT_EQ(run.ExitCode, 0) << run.Stdout;
  EXPECT_TRUE(Contains(run.Stdout, "notes.txt    found as written (for cat)")) << run.Stdout;

  std::ofstream(PathOf("quit.script")) << "wait 100\ntype pf5\nwait 50\n";
  ToolRun viewer = RunShell(ShellQuoted(std::string(PXAVU_BINARY_DIR) + "/pxavu") +
                            " --headless --script quit.script only/ONLY.LST");
  EXPECT_EQ(viewer.ExitCode, 0) << viewer.Stderr;
  EXPECT_EQ(viewer.Stderr, "") << "nothing is missing";
}

TEST_F(PitoolCheck, WhatTheListCutsOrDropsAndWhatDoesNotDecode) {
  const std::string picture = members_[6].Bytes;  // GIRL01.PI
  // The picture is taken by its position in the fixture; this stops the test if another member has
  // moved there.
  ASSERT_EQ(members_[6].Name, "GIRL01.PI");
  std::string list = ";a list with faults\r\n#\r\n";
  // 13 bytes, one more than a name may have, so the entry reaches LONGNAME1234.
  list += "LONGNAME12345\tcut name\r\n";
  list += "ESC\t\x1b[31mred\x1b[0m\r\n";
  // The line has 8 + 60 = 68 bytes, below the 80 that are read, so only the 50-byte limit on
  // titles cuts it.
  list += "TITLE50\t" + std::string(60, 'T') + "\r\n";
  // The sixth line of the file, counting the comment and the marker: 9 + 90 = 99 bytes, the
  // numbers the note must give.
  list += "LONGLINE\t" + std::string(90, 'L') + "\r\n";
  list += "BAD\ta picture that does not decode\r\n";
  // Five entries stand above, so these 75 fill the list to exactly 80 and LATE becomes the 81st.
  for (int i = 0; i < 75; ++i) list += "P" + std::to_string(i) + "\r\n";
  list += "LATE\tthe 81st entry\r\n\x1a";
  WriteBytes("faults/faults.lst", list);
  WriteBytes("faults/LONGNAME1234.PI", picture);  // what the cut name reaches
  WriteBytes("faults/ESC.PI", picture);
  WriteBytes("faults/TITLE50.PI", picture);
  WriteBytes("faults/LONGLINE.PI", picture);
  // The file exists under the right name, so the problem reported is the decoding and not a
  // missing picture.
  WriteBytes("faults/BAD.PI", "Pi\x1a" "not a picture");
  // Every filler entry gets a good picture; otherwise each would add to the count of entries that
  // lack something.
  for (int i = 0; i < 75; ++i) WriteBytes("faults/P" + std::to_string(i) + ".PI", picture);

  ToolRun run = Run({"check", "faults/faults.lst"});
  EXPECT_EQ(run.ExitCode, 1);
  // Cut names, titles and lines are notes and do not count against an entry. The two that lack
  // something are BAD, which does not decode, and LATE, which is past the limit. LONGNAME1234.PI
  // counts as found as written although the report spells the ending .pi.
  const std::string parts[] = {
      "note: the name LONGNAME12345 is cut to its first 12 bytes",
      "LONGNAME1234.pi  found as written (picture)",
      "ESC           ^[[31mred^[[0m",
      "note: the title is cut to 50 bytes",
      "note: line 6 has 99 bytes; pxavu reads its first 80",
      "problem: BAD.pi does not decode: ",
      "81  ignored  LATE",
      "problem: past the 80th entry: pxavu ignores it",
      "\n2 entries lack what the list promises",
  };
  for (const std::string& part : parts) EXPECT_TRUE(Contains(run.Stdout, part)) << part << "\n" << run.Stdout;
}

TEST_F(PitoolCheck, RefusalsOfTheWholeCollection) {
  std::vector<ContainerMember> two = members_;
  // A second list makes the archive ambiguous. It has a marker and no entries, so once chosen
  // there is nothing it can lack and check exits 0.
  two.push_back({"SUB/OTHER.LST", "#\r\n", false, ""});
  WriteBytes("two.zip", MakeArchive(ArchiveKind::ZipSjis, two));
  WriteBytes("lf.lst", "#\nGIRL01\n");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string output;  // a part of standard error, or of standard output when the run reports
  };
  // Exit code 2 means the command line has to change (no argument, or a choice between lists to
  // make); 1 means the list named is not there or is faulty. The second case also shows that
  // --list ignores case.
  const Case cases[] = {
      {{"check", "two.zip"}, 2,
       "pitool: two.zip holds 2 list files: GALLERY.LST, SUB/OTHER.LST; choose one with --list NAME\n"},
      {{"check", "two.zip", "--list", "sub/other.lst"}, 0, "OTHER.LST in two.zip (ZIP archive)"},
      {{"check", "two.zip", "--list", "NONE.LST"}, 1, "holds no list file NONE.LST (it holds GALLERY.LST, SUB/OTHER.LST)"},
      {{"check", "nothing.lst"}, 1, "pitool: nothing.lst: the list file nothing.lst is not there\n"},
      {{"check", "lf.lst"}, 1, "problem: its lines end in LF alone, and only a CR ends a line"},
      {{"check"}, 2, "check takes LIST or CONTAINER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ToolRun run = Run(c.args);
    EXPECT_EQ(run.ExitCode, c.exitCode) << run.Stdout << run.Stderr;
    EXPECT_TRUE(Contains(run.Stdout + run.Stderr, c.output)) << run.Stdout << run.Stderr;
  }
}

}  // namespace
