// The window on a 1920x1080 virtual X display: fullscreen fills the display's
// height, F12's notice shows over the picture for two seconds and is not in
// the saved screenshot, and a window scale too large for the desktop is
// brought down to the largest that fits.
#include <png.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/shared/notice_image.h"
#include "sdl_gallery.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// The 640x400 screen at 1080 lines: 1728 wide, 96 columns of bars each side.
constexpr int BoxLeft = 96, BoxRight = 1824, Bottom = 1080, NoticeScale = 2, NoticeMargin = 8;

TEST(WindowFit, FullscreenFillsTheHeightAndTheNoticeStaysOutOfTheScreenshot) {
  if (Shell("command -v xvfb-run openbox xprop >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run, openbox or xprop is not installed";
  }
  const std::string pxavu = PXAVU_BINARY_DIR "/pxavu";
  ASSERT_TRUE(fs::exists(pxavu)) << "build pxavu first";
  TempFolder root("pxavu-fit");
  ASSERT_FALSE(root.Path.empty());
  const std::string headless = root.Path + "/headless", window = root.Path + "/window";
  ASSERT_EQ(SnapGalleryHeadless(pxavu, root.Path, "move 320 20\nwait 200\nsnap menu.png\ntype pf5\nwait 10\n"), 0);

  const std::string driver = PXAVU_SOURCE_DIR "/tests/host/window_fit.sh";
  int status = Shell("xvfb-run -a -s '-screen 0 1920x1080x24' sh '" + driver + "' '" + pxavu + "' '" + window +
                     "' >'" + root.Path + "/drive.txt' 2>&1");
  std::string log = FileText(root.Path + "/drive.txt") + FileText(window + "/stderr.txt");
  ASSERT_EQ(status, 0) << log;
  EXPECT_EQ(FileText(window + "/exit_codes"), "0\n0\n") << log;

  // Fullscreen: the screen from the top line to the bottom one, bars beside.
  Rgb full, notice, after;
  ASSERT_TRUE(ReadPng(window + "/full.png", full));
  ASSERT_TRUE(ReadPng(window + "/notice.png", notice));
  ASSERT_TRUE(ReadPng(window + "/after.png", after));
  ASSERT_EQ(full.Width, 1920);
  ASSERT_EQ(full.Height, 1080);
  for (int y : {0, 540, 1079}) {
    EXPECT_NE(full.At(960, y), 0u) << "line " << y;
    EXPECT_NE(full.At(BoxLeft + 1, y), 0u) << "line " << y;
    EXPECT_NE(full.At(BoxRight - 2, y), 0u) << "line " << y;
    EXPECT_EQ(full.At(BoxLeft - 1, y), 0u) << "line " << y;
    EXPECT_EQ(full.At(BoxRight, y), 0u) << "line " << y;
  }

  // The notice: over the lower left corner only, in its text colour; gone
  // two seconds later.
  std::string saved;
  for (const auto& entry : fs::directory_iterator(window)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("pxavu-") && name.ends_with(".png")) saved = name;
  }
  ASSERT_FALSE(saved.empty()) << log;
  NoticeImage image = DrawNoticeImage("saved " + saved);
  int left = BoxLeft + NoticeMargin * NoticeScale, top = Bottom - (NoticeMargin + image.Height) * NoticeScale;
  int right = left + image.Width * NoticeScale, bottom = Bottom - NoticeMargin * NoticeScale;
  int changed = 0, outside = 0, text = 0;
  for (int y = 0; y < full.Height; ++y)
    for (int x = 0; x < full.Width; ++x) {
      if (notice.At(x, y) == full.At(x, y)) continue;
      ++changed;
      bool inBox = x >= left && x < right && y >= top && y < bottom;
      outside += !inBox;
      text += inBox && notice.At(x, y) == (NoticeTextColour & 0xFFFFFF);
    }
  EXPECT_GT(text, 100) << "the notice's text is on the display";
  EXPECT_GT(changed, image.Width * image.Height) << "its box too";
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(after.Bytes, full.Bytes) << "the notice is gone after two seconds";

  // The saved file is the screen as the program drew it, without the notice.
  Rgb shot, expected;
  ASSERT_TRUE(ReadPng(window + "/" + saved, shot));
  ASSERT_TRUE(ReadPng(headless + "/menu.png", expected));
  EXPECT_EQ(shot.Width, 640);
  EXPECT_EQ(shot.Height, 400);
  EXPECT_EQ(shot.Bytes, expected.Bytes);

  // --scale 16 on a 1080-line desktop: the largest whole scale that fits, 2.
  EXPECT_EQ(FileText(window + "/scaled_size"), "1280x800\n") << log;
  EXPECT_EQ(FileText(window + "/stderr-scaled.txt"),
            "pxavu: --scale 16 does not fit the desktop (1920x1080); using 2\n");
}

}  // namespace
