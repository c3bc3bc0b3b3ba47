// Batch conversion: many files in one call, a bad one in the middle reported
// while the rest go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tools/pitool_fixture.h"

namespace {

class PitoolBatch : public PitoolTest {
 protected:
  void SetUp() override {
    PitoolTest::SetUp();
    ASSERT_EQ(std::system(("mkdir -p " + PathOf("out")).c_str()), 0);
    for (const char* name : {"a.png", "c.png"}) {
      // Sixteen equal pixels fill the 8 by 2 image.
      ASSERT_TRUE(WritePngImage(PathOf(name), IndexedImage(8, 2, std::vector<std::uint8_t>(16, 2), 4)));
    }
    // Plain text under a .png name makes the bad input, placed between two good ones in the encode
    // test.
    WriteFile(PathOf("b.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  }
};

TEST_F(PitoolBatch, EncodeGoesOnPastABadFileAndReportsIt) {
  ToolRun run = Run({"encode", PathOf("a.png"), PathOf("b.png"), PathOf("c.png"), "--outdir", PathOf("out"),
                     "--comment", "batch"});
  // One failure makes the whole call exit with 1, even though the other two files were converted.
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("b.png"), std::string::npos);
  EXPECT_TRUE(FileExists(PathOf("out/a.pi")));
  EXPECT_FALSE(FileExists(PathOf("out/b.pi")));
  // c.png comes after the bad file, so its output proves that the batch went on; the info call
  // below shows that it also received the comment.
  EXPECT_TRUE(FileExists(PathOf("out/c.pi")));
  EXPECT_NE(Run({"info", PathOf("out/c.pi")}).Stdout.find("batch"), std::string::npos);
}

TEST_F(PitoolBatch, DecodeGoesOnPastABadFileAndSucceedsWhenAllConvert) {
  ASSERT_EQ(Run({"encode", PathOf("a.png"), PathOf("c.png"), "--outdir", PathOf("out")}).ExitCode, 0);
  // Written by hand after the encode, because b.png could never have produced it; three bytes
  // cannot hold a picture.
  WriteFile(PathOf("out/b.pi"), {'P', 'i', 'x'});
  ASSERT_EQ(std::system(("mkdir -p " + PathOf("back")).c_str()), 0);
  ToolRun run = Run({"decode", PathOf("out/a.pi"), PathOf("out/b.pi"), PathOf("out/c.pi"), "--outdir", PathOf("back")});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("b.pi"), std::string::npos);
  EXPECT_FALSE(FileExists(PathOf("back/b.png")));
  PngImage image;
  ASSERT_TRUE(ReadPngImage(PathOf("back/c.png"), image));
  EXPECT_EQ(image.Width, 8u);
  // Without the bad file the same call exits with 0, although c.png is already in the output
  // folder from the call before.
  EXPECT_EQ(Run({"decode", PathOf("out/a.pi"), PathOf("out/c.pi"), "--outdir", PathOf("back")}).ExitCode, 0);
}

// On a terminal, more than a handful of files keep one progress line up to
// date; a failure's message stands on a line of its own above it.
TEST_F(PitoolBatch, ProgressIsOneLineOnATerminal) {
  for (const char* copy : {"a2.png", "a3.png", "a5.png", "a6.png"})
    ASSERT_TRUE(std::filesystem::copy_file(PathOf("a.png"), PathOf(copy)));
  // Six inputs with the bad one fourth, so there is progress to show both before and after the
  // failure message.
  ToolRun run =
      RunOnTerminal({"encode", "a.png", "a2.png", "a3.png", "b.png", "a5.png", "a6.png", "--outdir", "out"});
  EXPECT_EQ(run.ExitCode, 1);
  std::string shown = run.Stderr;
  // Progress updates return to the line start with \r and add no newline, so the count stays at 2
  // however often the line is redrawn.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 2) << shown;  // the failure's and the last
  EXPECT_NE(shown.find("pitool: b.png: not a PNG file"), std::string::npos) << shown;
  // The first number counts files dealt with, the failed one included: 6 of 6 here means five
  // pictures written and one failure.
  EXPECT_NE(shown.find("\rpitool: 6 of 6 converted, 1 failed"), std::string::npos) << shown;
}

TEST_F(PitoolBatch, UsageErrors) {
  // Exit code 2 stands for a malformed command: first --outdir without its value, then no input
  // files at all. The last call is well formed but names a folder that does not exist, so it exits
  // with 1 like a failed conversion.
  EXPECT_EQ(Run({"decode", "--outdir"}).ExitCode, 2);
  EXPECT_EQ(Run({"decode", "--outdir", PathOf("out")}).ExitCode, 2);
  EXPECT_EQ(Run({"encode", PathOf("a.png"), "--outdir", PathOf("missing")}).ExitCode, 1);
}

}  // namespace
