// pxavu --view FILE.pi: one picture on the machine's screen exactly as the
// gallery shows an opened item's, closed by a click; what is no Pi picture is
// refused with one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/pitool_fixture.h"

namespace {

const std::string Pxavu = PXAVU_BINARY_DIR "/pxavu";

class PictureView : public PitoolTest {
 protected:
  void SetUp() override {
    PitoolTest::SetUp();
    std::vector<std::uint8_t> pixels(640 * 400);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = static_cast<std::uint8_t>((i % 640 / 40 + i / 640 / 25) % 8);  // squares of 8 colours
    }
    ASSERT_TRUE(WritePngImage(PathOf("in.png"), IndexedImage(640, 400, pixels, 8)));
    std::filesystem::create_directories(PathOf("pictures"));
    ASSERT_EQ(Run({"encode", "in.png", "pictures/stripes.pi"}).ExitCode, 0);
  }
  ToolRun Pxavu(const std::string& args, const std::string& script) const {
    WriteFile(PathOf("view.script"), std::vector<std::uint8_t>(script.begin(), script.end()));
    return RunShell(ShellQuoted(::Pxavu) + " --headless --script view.script " + args);
  }
};

TEST_F(PictureView, ShowsThePictureAsTheGalleryShowsAnItemUntilAClick) {
  ToolRun view = Pxavu("--view pictures/stripes.pi --snapshots .", "wait 150\nsnap view.png\nclick left\nwait 100\n");
  EXPECT_EQ(view.ExitCode, 0) << "ended by the click: " << view.Stderr;
  EXPECT_EQ(view.Stdout + view.Stderr, "");

  // The same picture opened from a collection, snapped as it stands.
  ASSERT_EQ(Run({"catalogue", "pictures"}).ExitCode, 0);
  ToolRun item = Pxavu("pictures/pxavu.lst --snapshots .",
                       "wait 200\nmove 60 120\nwait 3\nclick left\nwait 150\nsnap item.png\ntype pf5\nwait 100\n");
  ASSERT_EQ(item.ExitCode, 124) << item.Stderr;  // the quit key typed over the picture is dropped
  std::vector<std::uint8_t> shown = FileBytes(PathOf("view.png"));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown, FileBytes(PathOf("item.png")));

  ToolRun open = Pxavu("--view pictures/stripes.pi", "wait 1000\n");
  EXPECT_EQ(open.ExitCode, 124) << "without a click or key it stays up";
}

TEST_F(PictureView, WhatIsNoPiPictureIsRefused) {
  WriteFile(PathOf("text.pi"), {'n', 'o', 't', ' ', 'a', ' ', 'P', 'i'});
  std::filesystem::create_directory(PathOf("folder.pi"));
  struct Case {
    const char* Path;
    int ExitCode;
    const char* Stderr;
  };
  const Case cases[] = {
      {"text.pi", 1, "pxavu: text.pi: not a picture PXAVU can show\n"},
      {"missing.pi", 1, "pxavu: missing.pi: no such picture\n"},
      {"folder.pi", 1, "pxavu: folder.pi: no such picture\n"},
      {"in.png", 2, "pxavu: --view takes a Pi picture, NAME.pi: in.png\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    ToolRun run = Pxavu(std::string("--view ") + c.Path, "wait 300\n");
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(run.Stderr, c.Stderr);
  }
}

}  // namespace
