// Programs of the desktop through the module: gdk-pixbuf's thumbnailer, and
// Eye of GNOME showing a demo picture on a virtual screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pixbuf/pixbuf_fixture.h"
#include "tools/viewer_screen.h"

namespace {

int Quadrant(int x, int y) { return (x < 128 ? 3 : 9) + (y < 80 ? 0 : 4); }

TEST_F(PixbufTest, GdkPixbufThumbnailerMakesAThumbnail) {
  if (!HaveProgram("gdk-pixbuf-thumbnailer")) GTEST_SKIP() << "gdk-pixbuf-thumbnailer is not installed";
  std::string pi = MakePi("quadrants", PatternImage(256, 160, Quadrant));
  RgbImage picture = DecodedByPitool(pi);
  std::string out = PathOf("thumbnail.png");
  std::string command = "timeout 60 " + ChildPrefix() + "gdk-pixbuf-thumbnailer -s 128 '" + pi + "' '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  PngImage thumbnail;
  ASSERT_TRUE(ReadPngImage(out, thumbnail));
  EXPECT_EQ(thumbnail.Width, 128u);
  EXPECT_EQ(thumbnail.Height, 80u);
  int channels = thumbnail.ColourType == 6 ? 4 : 3;  // RGB or RGB with alpha
  // Each quadrant's middle has the quadrant's colour.
  for (int qy = 0; qy < 2; ++qy) {
    for (int qx = 0; qx < 2; ++qx) {
      int x = 32 + 64 * qx, y = 20 + 40 * qy;
      const std::uint8_t* got = &thumbnail.Samples[(static_cast<std::size_t>(y) * 128 + x) * channels];
      const std::uint8_t* want = &picture.Rgb[(static_cast<std::size_t>(2 * y) * 256 + 2 * x) * 3];
      EXPECT_EQ(std::vector<std::uint8_t>(got, got + 3), std::vector<std::uint8_t>(want, want + 3))
          << "quadrant " << qx << "," << qy;
    }
  }
}

TEST_F(PixbufTest, EyeOfGnomeShowsADemoPicture) {
  // With the sanitizers' runtime preloaded, eog hangs in a library's
  // initializer (libpeas, on glibc's locale lock) before it loads any module.
  if (!ChildPrefix().empty()) GTEST_SKIP() << "eog does not start with the sanitizers' runtime preloaded";
  for (const char* program : {"eog", "xvfb-run", "import", "convert"}) {
    if (!HaveProgram(program)) GTEST_SKIP() << program << " is not installed";
  }
  std::string demo = PathOf("demo");
  std::string mkdemo = std::string(PXAVU_BINARY_DIR) + "/mkdemo '" + demo + "' >/dev/null";
  ASSERT_EQ(std::system(mkdemo.c_str()), 0);
  std::string pi = demo + "/cat.pi";
  ViewerShot shot = ShowInViewer("eog --new-instance", pi, DecodedByPitool(pi).Rgb, PathOf("screen.png"));
  ASSERT_TRUE(shot.Shown) << shot.Report;
  // eog shows the picture at its size.
  EXPECT_TRUE(shot.Missing.empty()) << shot.Missing.front();
  EXPECT_GE(shot.Checked, 3);
}

}  // namespace
