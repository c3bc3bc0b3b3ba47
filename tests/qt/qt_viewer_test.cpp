// A Qt viewer from Debian shows a demo picture through the plugin on a
// virtual screen: qimgv, a Qt 5 program that reads every picture through
// QImageReader.
#include <gtest/gtest.h>

#include <cstdlib>

#include "qt/qt_fixture.h"
#include "tools/viewer_screen.h"

namespace {

TEST_F(QtPluginTest, QimgvShowsADemoPicture) {
  if (PXAVU_QT_MAJOR != 5) GTEST_SKIP() << "qimgv is a Qt 5 program";
  for (const char* program : {"qimgv", "xvfb-run", "import", "convert"}) {
    if (!HaveProgram(program)) GTEST_SKIP() << program << " is not installed";
  }
  std::string demo = PathOf("demo");
  std::string mkdemo = std::string(PXAVU_BINARY_DIR) + "/mkdemo " + ShellQuoted(demo) + " >/dev/null";
  ASSERT_EQ(std::system(mkdemo.c_str()), 0);
  std::string pi = demo + "/cat.pi";
  IndexedPicture picture = DecodedByPitool(pi);
  std::vector<std::uint8_t> rgb;
  for (std::uint8_t index : picture.Indices) {
    QRgb colour = picture.Colours.at(index);
    rgb.insert(rgb.end(), {static_cast<std::uint8_t>(qRed(colour)), static_cast<std::uint8_t>(qGreen(colour)),
                           static_cast<std::uint8_t>(qBlue(colour))});
  }
  // qimgv keeps its settings and thumbnails in the test's folder; the
  // plugin comes from QT_PLUGIN_PATH, set for the whole test process.
  std::string viewer = ChildPrefix() + "env XDG_CONFIG_HOME=" + ShellQuoted(PathOf("config")) +
                       " XDG_CACHE_HOME=" + ShellQuoted(PathOf("cache")) + " qimgv";
  ViewerShot shot = ShowInViewer(viewer, pi, rgb, PathOf("screen.png"));
  ASSERT_TRUE(shot.Shown) << shot.Report;
  // qimgv shows a picture that fits its window at its size.
  EXPECT_TRUE(shot.Missing.empty()) << shot.Missing.front();
  EXPECT_GE(shot.Checked, 3);
}

}  // namespace
