// Folders as cameras and downloads fill them: names a list line cannot
// hold get short names of their own, and the long name becomes the title;
// more than 80 pictures get more list files. catalogue --import lists every
// picture, and a second run finds nothing new.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "machine/sjis.h"
#include "support/program_run.h"
#include "tools/pitool_fixture.h"

namespace {

class PitoolCamera : public PitoolTest {
 protected:
  void Picture(const std::string& name, std::uint8_t shade) {
    ASSERT_TRUE(WritePngImage(PathOf(name), IndexedImage(16, 12, std::vector<std::uint8_t>(192, shade % 4), 4)))
        << name;
  }
  // The list file's lines after the marker, as UTF-8.
  std::vector<std::string> ListLines(const std::string& list) {
    std::vector<std::uint8_t> bytes = FileBytes(PathOf(list));
    std::string text = SjisToUtf8(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> lines;
    for (std::size_t at = text.find("#\r\n") + 3, end; at < text.size(); at = end + 2) {
      end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
    }
    return lines;
  }
};

std::string Camera(int n) { return "IMG_20240101_1234" + std::string(n < 10 ? "0" : "") + std::to_string(n); }

TEST_F(PitoolCamera, LongNamesGetShortNamesAndTheirTitles) {
  for (int n = 1; n <= 12; ++n) Picture(Camera(n) + ".jpg", static_cast<std::uint8_t>(n));
  Picture("Screenshot from 2024-05-01 10-00-00.png", 1);
  Picture("café.png", 2);
  Picture(";note.png", 3);
  Picture("-rf now and then.png", 1);
  Picture("esc\x1B[2J.png", 0);
  Picture("夏休みの写真とても楽しかった.png", 1);
  Picture("short.png", 2);
  ToolRun run = Run({"catalogue", ".", "--import"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  EXPECT_EQ(run.Stdout, ".: 19 pictures imported\n./pxavu.lst: 19 pictures\nshow them with: cd . && pxavu pxavu.lst\n");
  std::vector<std::string> expected = {"CAF~1\tcaf?", "ESC2J~1\tesc [2J"};
  for (int n = 1; n <= 12; ++n)
    expected.push_back((n < 10 ? "IMG_20~" : "IMG_2~") + std::to_string(n) + "\t" + Camera(n));
  expected.insert(expected.end(), {"NOTE~1\t;note", "RFNOWA~1\t-rf now and then",
                                   "SCREEN~1\tScreenshot from 2024-05-01 10-00-00", "short\tshort",
                                   "夏休み~1\t夏休みの写真とても楽しかった"});
  EXPECT_EQ(ListLines("pxavu.lst"), expected);
  for (const std::string& line : expected) EXPECT_TRUE(FileExists(PathOf(line.substr(0, line.find('\t')) + ".pi")));

  // The viewer shows the folder and composes its menu page.
  ProgramRun viewer;
  for (const std::string& file : FolderNames(Folder)) {
    if (!file.ends_with(".pi") && file != "pxavu.lst") continue;
    std::vector<std::uint8_t> bytes = FileBytes(PathOf(file));
    WriteCollectionFile(viewer, file, std::string(bytes.begin(), bytes.end()));
  }
  viewer.Script = "wait 100\ntype pf5\nwait 20\n";
  ASSERT_EQ(RunProgram(viewer, "pxavu.lst"), 0);
  EXPECT_TRUE(CollectionFileExists(viewer, "pxavu.lst0.pi"));

  // Again: nothing new. A photo that sorts first gets the next number; the
  // others keep theirs.
  ToolRun again = Run({"catalogue", ".", "--import", "--force"});
  ASSERT_EQ(again.ExitCode, 0) << again.Stderr;
  EXPECT_EQ(again.Stdout.find("imported"), std::string::npos) << again.Stdout;
  EXPECT_EQ(ListLines("pxavu.lst"), expected);
  Picture("IMG_20231231_235959.jpg", 3);
  ToolRun newer = Run({"catalogue", ".", "--import", "--force"});
  ASSERT_EQ(newer.ExitCode, 0) << newer.Stderr;
  EXPECT_NE(newer.Stdout.find(".: 1 picture imported\n"), std::string::npos) << newer.Stdout;
  std::vector<std::string> lines = ListLines("pxavu.lst");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "IMG_2~13\tIMG_20231231_235959"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "IMG_20~1\t" + Camera(1)), lines.end());
}

// import --outdir names its pictures the same way, and a second run writes
// over them instead of adding more.
TEST_F(PitoolCamera, OutdirGivesTheSameShortNamesEachRun) {
  std::filesystem::create_directory(PathOf("out"));
  std::vector<std::string> args = {"import"};
  for (int n = 1; n <= 3; ++n) {
    Picture(Camera(n) + ".png", static_cast<std::uint8_t>(n));
    args.push_back(Camera(n) + ".png");
  }
  Picture("plain.png", 1);
  args.insert(args.end(), {"plain.png", "--outdir", "out"});
  const std::vector<std::string> names = {"IMG_20~1.pi", "IMG_20~2.pi", "IMG_20~3.pi", "plain.pi"};
  for (int round = 0; round < 2; ++round) {
    ToolRun run = Run(args);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(FolderNames(PathOf("out")), names);
  }
  EXPECT_NE(Run({"info", "out/IMG_20~2.pi"}).Stdout.find("comment: \"" + Camera(2) + "\""), std::string::npos);
}

// 100 pictures: every one is imported and listed, 80 in pxavu.lst and the
// rest in pxavu2.lst.
TEST_F(PitoolCamera, AHundredPicturesAreAllListed) {
  for (int n = 0; n < 100; ++n) Picture("DSC0" + std::to_string(1000 + n) + ".png", static_cast<std::uint8_t>(n));
  ToolRun run = Run({"catalogue", ".", "--import"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stdout, ".: 100 pictures imported\n./pxavu.lst: 80 pictures\n./pxavu2.lst: 20 pictures\n"
                        "show them with: cd . && pxavu pxavu.lst (and likewise pxavu2.lst)\n");
  std::vector<std::string> listed = ListLines("pxavu.lst"), rest = ListLines("pxavu2.lst");
  listed.insert(listed.end(), rest.begin(), rest.end());
  ASSERT_EQ(listed.size(), 100u);
  for (int n = 0; n < 100; ++n)
    EXPECT_EQ(listed[n], "DSC0" + std::to_string(1000 + n) + "\tDSC0" + std::to_string(1000 + n));
}

}  // namespace
