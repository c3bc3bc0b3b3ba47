// Programs of the desktop through the module: gdk-pixbuf's thumbnailer, and
// Eye of GNOME showing a demo picture on a virtual screen.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "pixbuf/pixbuf_fixture.h"

namespace {

bool HaveProgram(const std::string& name) {
  return std::system(("command -v '" + name + "' >/dev/null 2>&1").c_str()) == 0;
}

std::string LogText(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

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

std::string HexColour(const std::uint8_t* rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return text;
}

// The picture's colours with their pixel counts.
std::map<std::string, long> ColourCounts(const std::uint8_t* rgb, std::size_t pixels, int channels) {
  std::map<std::string, long> counts;
  for (std::size_t i = 0; i < pixels; ++i) ++counts[HexColour(rgb + i * channels)];
  return counts;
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
  RgbImage picture = DecodedByPitool(pi);
  std::map<std::string, long> colours = ColourCounts(picture.Rgb.data(), picture.Rgb.size() / 3, 3);
  // The picture's most common colour is the one to wait for.
  auto commonest = std::max_element(colours.begin(), colours.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
  std::string shot = PathOf("screen.png");
  std::string command = std::string("timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' '") +
                        PXAVU_SOURCE_DIR + "/tests/pixbuf/eog_screenshot.sh' '" + pi + "' '" + shot + "' '" +
                        commonest->first + "' 60";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << LogText(shot + ".log");
  // eog shows the picture at its size: every colour that covers a
  // hundredth of the picture covers most of as many pixels on the screen.
  PngImage screen;
  ASSERT_TRUE(ReadPngImage(shot, screen));
  int channels = screen.ColourType == 6 ? 4 : 3;
  std::map<std::string, long> seen = ColourCounts(screen.Samples.data(), screen.Samples.size() / channels, channels);
  long pixels = static_cast<long>(picture.Width) * picture.Height;
  int checked = 0;
  for (const auto& [colour, count] : colours) {
    if (count * 100 < pixels) continue;
    ++checked;
    EXPECT_GE(seen[colour], count * 9 / 10) << colour;
  }
  EXPECT_GE(checked, 3);
}

}  // namespace
