// pitool catalogue and thumbnail: a folder of mixed pictures becomes a list
// file the viewer reads as is.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "art/canvas.h"
#include "machine/sjis.h"
#include "support/program_run.h"
#include "tools/pitool_fixture.h"

namespace {

class PitoolCatalogue : public PitoolTest {
 protected:
  // A small Pi picture with a comment (UTF-8 here, Shift-JIS in the file).
  void Picture(const std::string& name, const std::string& comment, int width = 16, int height = 8) {
    Canvas canvas = MakeCanvas(width, height);
    FillRect(canvas, 0, 0, width / 2, height, 3);
    ASSERT_EQ(SaveCanvas(canvas, PathOf(name), Utf8ToSjis(comment)), 0) << name;
  }
  std::string List(const std::string& name = "pxavu.lst") {
    std::vector<std::uint8_t> bytes = FileBytes(PathOf(name));
    return SjisToUtf8(std::string(bytes.begin(), bytes.end()));
  }
  // Runs pitool as a user that file permissions bind: root passes every
  // permission check, so as root the run is made as "nobody" (the folder is
  // then opened to every user).
  ToolRun RunBoundByPermissions(const std::vector<std::string>& args) {
    if (geteuid() != 0) return Run(args);
    chmod(Folder.c_str(), 0777);
    return RunShell("setpriv --reuid=65534 --regid=65534 --clear-groups " + PitoolCommandLine(args));
  }
};

// Entries that cannot be named, read or looked at are each left out with
// their own reason, and the rest of the folder is listed. Standard output
// gets the closing hint and nothing else; a planted link named like a
// temporary file leads nowhere.
TEST_F(PitoolCatalogue, EntriesLeftOutEachWithItsReason) {
  namespace fs = std::filesystem;
  fs::create_directory(PathOf("pics"));
  Picture("pics/good.pi", "");
  const std::vector<std::uint8_t> picture = FileBytes(PathOf("pics/good.pi"));
  struct Case {
    std::string Name;
    std::function<void()> Make;
    std::string Reason;
  };
  const Case cases[] = {
      {"café.pi", [&] { WriteFile(PathOf("pics/café.pi"), picture); },
       "its name has characters with no Shift-JIS form"},
      {"loop.pi", [&] { fs::create_symlink("loop.pi", PathOf("pics/loop.pi")); }, "it is a symbolic link that loops"},
      {"secret.pi",
       [&] {
         WriteFile(PathOf("pics/secret.pi"), picture);
         chmod(PathOf("pics/secret.pi").c_str(), 0);
       },
       "it cannot be read: permission denied"},
      {"cut.pi", [&] { WriteFile(PathOf("pics/cut.pi"), {picture.begin(), picture.begin() + 20}); },
       "it is not a picture PXAVU can show: the file ends inside its header"},
      {"fifo.pi", [&] { ASSERT_EQ(mkfifo(PathOf("pics/fifo.pi").c_str(), 0644), 0); },
       "it is not a regular file (a device, FIFO or socket)"},
      {"nothing.pi", [&] { fs::create_symlink("gone.pi", PathOf("pics/nothing.pi")); },
       "it is a symbolic link to a missing file"},
  };
  for (const Case& c : cases) c.Make();
  WriteFile(PathOf("victim"), {'v'});
  fs::create_symlink("../victim", PathOf("pics/pxavu.lst.tmp"));
  chmod(PathOf("pics").c_str(), 0777);

  ToolRun run = RunBoundByPermissions({"catalogue", "pics"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stdout, "pics/pxavu.lst: 1 pictures\nshow them with: cd pics && pxavu pxavu.lst\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_NE(run.Stderr.find("pitool: pics/" + c.Name + ": left out: " + c.Reason + "\n"), std::string::npos)
        << run.Stderr;
  }
  EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), static_cast<long>(std::size(cases)));
  EXPECT_EQ(List("pics/pxavu.lst"), ";PXAVU list file made by pitool catalogue\r\n#\r\ngood\tgood.pi\r\n");
  EXPECT_EQ(FileBytes(PathOf("victim")), (std::vector<std::uint8_t>{'v'}));
  EXPECT_EQ(fs::read_symlink(PathOf("pics/pxavu.lst.tmp")), "../victim");
}

// A menu background that cannot be written is one line on standard error;
// nothing reaches standard output and no list file is written.
TEST_F(PitoolCatalogue, AFolderThatCannotTakeTheBackgroundSaysSo) {
  std::filesystem::create_directory(PathOf("pics"));
  Picture("pics/good.pi", "");
  chmod(PathOf("pics").c_str(), 0555);
  ToolRun run = RunBoundByPermissions({"catalogue", "pics"});
  chmod(PathOf("pics").c_str(), 0755);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stderr, "pitool: pics/menu.pi: cannot write: permission denied\n");
  EXPECT_EQ(run.Stdout, "");
  EXPECT_EQ(FolderNames(PathOf("pics")), std::vector<std::string>{"good.pi"});
}

TEST_F(PitoolCatalogue, MixedFolderGivesTheExpectedListFile) {
  Picture("Zebra.pi", "");
  Picture("apple.pi", "りんご Apple");
  Picture("banana.PI", "A comment that runs on for much longer than the fifty bytes a title may hold");
  Picture("menu.pi", "their own background");
  Picture("averyverylongname.pi", "too long to be named");
  Picture("pxavu.lst0.pi", "PXA INDEX");
  WriteFile(PathOf("apple.doc"), {'h', 'i', '\r', '\n'});
  WriteFile(PathOf("broken.pi"), {'P', 'x', 0});

  ToolRun run = Run({"catalogue", Folder});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stderr.find("averyverylongname.pi"), std::string::npos);
  EXPECT_NE(run.Stderr.find("broken.pi"), std::string::npos);
  EXPECT_EQ(List(),
            ";PXAVU list file made by pitool catalogue\r\n"
            "#\r\n"
            "apple\tりんご Apple\r\n"
            "banana\tA comment that runs on for much longer than the fi\r\n"
            "Zebra\tZebra.pi\r\n");
  EXPECT_TRUE(FileExists(PathOf("doc.pi")));
  EXPECT_EQ(FileBytes(PathOf("menu.pi")).size() > 0, true);
  EXPECT_FALSE(FileExists(PathOf("pxavu.lst0.pi"))) << "a stale cached page would hide the new list";

  // The viewer composes the folder's first menu page from that list file.
  ProgramRun viewer;
  for (const char* name : {"pxavu.lst", "apple.pi", "banana.PI", "Zebra.pi", "menu.pi", "doc.pi"}) {
    std::vector<std::uint8_t> bytes = FileBytes(PathOf(name));
    WriteCollectionFile(viewer, name, std::string(bytes.begin(), bytes.end()));
  }
  viewer.Script = "wait 100\ntype pf5\nwait 20\n";
  ASSERT_EQ(RunProgram(viewer, "pxavu.lst"), 0);
  EXPECT_TRUE(CollectionFileExists(viewer, "pxavu.lst0.pi"));
}

TEST_F(PitoolCatalogue, TitlesAreCutOnACharacterBoundary) {
  // One byte and 25 double-byte characters: the 50th byte is a lead byte.
  Picture("kana.pi", "xあいうえおかきくけこさしすせそたちつてとなにぬねの");
  ASSERT_EQ(Run({"catalogue", Folder}).ExitCode, 0);
  EXPECT_NE(List().find("kana\txあいうえおかきくけこさしすせそたちつてとなにぬね\r\n"), std::string::npos);
}

// A name the list file would read as a comment, marker or handler line, or
// split or end early, or that the viewer would take as a path, is left out
// and named in the warning. A trail byte 5Ch belongs to its character.
TEST_F(PitoolCatalogue, NamesAListLineCannotCarryAreLeftOut) {
  struct Case {
    std::string Stem;
    bool Listed;
  };
  const Case cases[] = {
      {";note", false},     {"#tag", false},       {".hidden", false},     {"tab\tname", false},
      {"cr\rname", false},  {"end\x1Aname", false}, {"back\\slash", false}, {"thirteen_byte", false},
      {"twelve_bytes", true}, {"a;b#c.d", true},    {"ソ", true},           {"表示", true},
  };
  Picture("model.pi", "");
  const std::vector<std::uint8_t> picture = FileBytes(PathOf("model.pi"));
  for (const Case& c : cases) WriteFile(PathOf(c.Stem + ".pi"), picture);
  ToolRun run = Run({"catalogue", Folder});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  std::string list = List();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stem);
    EXPECT_EQ(list.find("\r\n" + c.Stem + "\t") != std::string::npos, c.Listed) << list;
    EXPECT_EQ(run.Stderr.find("/" + c.Stem + ".pi: left out: a list line cannot hold its name") != std::string::npos,
              !c.Listed)
        << run.Stderr;
  }
}

TEST_F(PitoolCatalogue, MoreThanEightyPicturesListTheFirstEighty) {
  for (int i = 0; i < 83; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%03d.pi", i);
    Picture(name, "");
  }
  ToolRun run = Run({"catalogue", Folder});
  ASSERT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Stderr.find("3 pictures past the 80th"), std::string::npos);
  std::string list = List();
  EXPECT_NE(list.find("p079\t"), std::string::npos);
  EXPECT_EQ(list.find("p080\t"), std::string::npos);
}

TEST_F(PitoolCatalogue, AnExistingListFileNeedsForce) {
  Picture("one.pi", "");
  WriteFile(PathOf("pxavu.lst"), {'#', '\r', '\n'});
  ToolRun refused = Run({"catalogue", Folder});
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_EQ(List(), "#\r\n");
  EXPECT_EQ(Run({"catalogue", Folder, "--force"}).ExitCode, 0);
  EXPECT_NE(List().find("one\t"), std::string::npos);
  EXPECT_EQ(Run({"catalogue", Folder, "--output", PathOf("other.lst")}).ExitCode, 0);
  EXPECT_NE(List("other.lst").find("one\t"), std::string::npos);
  EXPECT_EQ(Run({"catalogue"}).ExitCode, 2);
}

TEST_F(PitoolCatalogue, ThumbnailFitsTheSizeAndKeepsTheShape) {
  Picture("wide.pi", "", 1120, 750);
  Picture("small.pi", "", 16, 8);
  struct Case { const char* In; const char* Size; std::uint32_t Width, Height; } cases[] = {
      {"wide.pi", "128", 128, 86}, {"wide.pi", "256", 256, 171}, {"small.pi", "128", 16, 8}};
  for (const Case& c : cases) {
    ASSERT_EQ(Run({"thumbnail", PathOf(c.In), PathOf("t.png"), c.Size}).ExitCode, 0) << c.In;
    PngImage image;
    ASSERT_TRUE(ReadPngImage(PathOf("t.png"), image));
    EXPECT_EQ(image.Width, c.Width) << c.In << " " << c.Size;
    EXPECT_EQ(image.Height, c.Height) << c.In << " " << c.Size;
  }
  EXPECT_EQ(Run({"thumbnail", PathOf("missing.pi"), PathOf("t2.png"), "64"}).ExitCode, 1);
  EXPECT_FALSE(FileExists(PathOf("t2.png")));
  EXPECT_EQ(Run({"thumbnail", PathOf("wide.pi"), PathOf("t3.png"), "zero"}).ExitCode, 2);
}

}  // namespace
