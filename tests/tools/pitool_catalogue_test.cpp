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
  EXPECT_EQ(run.Stdout, "pics/pxavu.lst: 1 picture\nshow them with: cd pics && pxavu pxavu.lst\n");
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
// and named in the warning; so is a name with control bytes, which the
// warning shows as cat -v does. A trail byte 5Ch belongs to its character.
TEST_F(PitoolCatalogue, NamesAListLineCannotCarryAreLeftOut) {
  const std::string cannotHold = "a list line cannot hold its name";
  const std::string control = "its name holds control bytes";
  struct Case {
    std::string Stem;
    std::string Reason;  // empty: listed
    std::string Shown;   // the name in the warning, when not the stem itself
  };
  const Case cases[] = {
      {";note", cannotHold, ""},        {"#tag", cannotHold, ""},
      {".hidden", cannotHold, ""},      {"tab\tname", cannotHold, "tab^Iname"},
      {"cr\rname", cannotHold, "cr^Mname"}, {"end\x1Aname", cannotHold, "end^Zname"},
      {"back\\slash", cannotHold, ""}, {"thirteen_byte", cannotHold, ""},
      {"esc\x1B[2J", control, "esc^[[2J"}, {"bell\x07", control, "bell^G"},
      {"line\nfeed", control, "line^Jfeed"}, {"del\x7F", control, "del^?"},
      {"twelve_bytes", "", ""},          {"a;b#c.d", "", ""},
      {"ソ", "", ""},                     {"表示", "", ""},
  };
  Picture("model.pi", "");
  const std::vector<std::uint8_t> picture = FileBytes(PathOf("model.pi"));
  for (const Case& c : cases) WriteFile(PathOf(c.Stem + ".pi"), picture);
  ToolRun run = Run({"catalogue", Folder});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  std::string list = List();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stem);
    EXPECT_EQ(list.find("\r\n" + c.Stem + "\t") != std::string::npos, c.Reason.empty()) << list;
    std::string shown = c.Shown.empty() ? c.Stem : c.Shown;
    EXPECT_EQ(run.Stderr.find("/" + shown + ".pi: left out: " + c.Reason) != std::string::npos, !c.Reason.empty())
        << run.Stderr;
  }
  EXPECT_EQ(run.Stderr.find_first_of("\x1B\x07\x7F\t\r"), std::string::npos) << "a control byte reached the warning";
}

// 170 pictures: a list file for every 80, each named on standard output and
// shown by the viewer with its own cached page; catalogue over fewer
// pictures later removes the list file no longer needed, and a list file of
// that name that catalogue did not write needs --force.
TEST_F(PitoolCatalogue, EveryEightyPicturesGetAListFileOfTheirOwn) {
  auto name = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "p%03d", i);
    return std::string(text);
  };
  for (int i = 0; i < 170; ++i) Picture(name(i) + ".pi", "picture " + std::to_string(i));
  ToolRun run = Run({"catalogue", Folder});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stdout, Folder + "/pxavu.lst: 80 pictures\n" + Folder + "/pxavu2.lst: 80 pictures\n" + Folder +
                            "/pxavu3.lst: 10 pictures\nshow them with: cd " + Folder +
                            " && pxavu pxavu.lst (and likewise pxavu2.lst, pxavu3.lst)\n");
  EXPECT_EQ(run.Stderr, "");
  const std::pair<const char*, int> lists[] = {{"pxavu.lst", 0}, {"pxavu2.lst", 80}, {"pxavu3.lst", 160}};
  for (auto [list, first] : lists) {
    SCOPED_TRACE(list);
    std::string expected = ";PXAVU list file made by pitool catalogue\r\n#\r\n";
    for (int i = first; i < std::min(first + 80, 170); ++i)
      expected += name(i) + "\tpicture " + std::to_string(i) + "\r\n";
    EXPECT_EQ(List(list), expected);
  }

  ProgramRun viewer;
  for (const std::string& file : FolderNames(Folder)) {
    std::vector<std::uint8_t> bytes = FileBytes(PathOf(file));
    WriteCollectionFile(viewer, file, std::string(bytes.begin(), bytes.end()));
  }
  viewer.Script = "wait 100\ntype pf5\nwait 20\n";
  ASSERT_EQ(RunProgram(viewer, "pxavu2.lst"), 0);
  EXPECT_TRUE(CollectionFileExists(viewer, "pxavu2.lst0.pi"));
  EXPECT_FALSE(CollectionFileExists(viewer, "pxavu.lst0.pi"));

  for (int i = 90; i < 170; ++i) std::filesystem::remove(PathOf(name(i) + ".pi"));
  ToolRun fewer = Run({"catalogue", Folder, "--force"});
  ASSERT_EQ(fewer.ExitCode, 0) << fewer.Stderr;
  EXPECT_NE(fewer.Stdout.find("/pxavu2.lst: 10 pictures\n"), std::string::npos) << fewer.Stdout;
  EXPECT_EQ(fewer.Stderr,
            "pitool: " + Folder + "/pxavu3.lst: removed, an earlier catalogue's list file no longer needed\n");
  EXPECT_FALSE(FileExists(PathOf("pxavu3.lst")));

  WriteFile(PathOf("pxavu2.lst"), {'#', '\r', '\n'});
  std::filesystem::remove(PathOf("pxavu.lst"));
  ToolRun refused = Run({"catalogue", Folder});
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_EQ(refused.Stderr, "pitool: " + Folder + "/pxavu2.lst: already exists (use --force to replace it)\n");
  EXPECT_FALSE(FileExists(PathOf("pxavu.lst")));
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
