// The program in its window under a virtual X display: driven with synthetic
// mouse and key input, the window shows exactly what the headless host's
// snapshots of the same run show.
#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/shared/png_write.h"
#include "host/shared/pointer_arrow.h"
#include "machine/shown_colour.h"
#include "sdl_gallery.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

int DifferentPixels(const Rgb& a, const Rgb& b) {
  int different = 0;
  for (std::size_t i = 0; i + 2 < a.Bytes.size() && i + 2 < b.Bytes.size(); i += 3) {
    different += a.Bytes[i] != b.Bytes[i] || a.Bytes[i + 1] != b.Bytes[i + 1] || a.Bytes[i + 2] != b.Bytes[i + 2];
  }
  return different;
}

// The picture as the screen shows it: each index through its palette entry,
// each palette byte as the machine shows it.
Rgb Shown(const GalleryPicture& picture) {
  Rgb rgb{picture.Width, picture.Height, {}};
  for (std::uint8_t index : picture.Pixels) {
    for (int c = 0; c < 3; ++c) rgb.Bytes.push_back(ShownComponent(picture.Palette[index * 3 + c]));
  }
  return rgb;
}

// The same input for both hosts: point at the first cell, open it, back to
// the menu, the help text, back again, quit.
constexpr const char* HeadlessScript =
    "wait 90\n"
    "move 60 120\n"
    "wait 30\n"
    "snap menu.png\n"
    "click left\n"
    "wait 200\n"
    "snap item.png\n"
    "press space\n"
    "wait 200\n"
    "snap back.png\n"
    "type pf4\n"
    "wait 200\n"
    "snap help.png\n"
    "press space\n"
    "wait 200\n"
    "type 0x01\n"
    "wait 200\n";

constexpr int PointerX = 60, PointerY = 120;

TEST(WindowRun, WindowShowsWhatTheHeadlessSnapshotsShow) {
  if (Shell("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string pxavu = PXAVU_BINARY_DIR "/pxavu";
  ASSERT_TRUE(fs::exists(pxavu)) << "build pxavu first";
  TempFolder root("pxavu-window");
  ASSERT_FALSE(root.Path.empty());
  const std::string headless = root.Path + "/headless", window = root.Path + "/window";
  ASSERT_EQ(SnapGalleryHeadless(pxavu, root.Path, HeadlessScript), 0) << FileText(headless + "/stderr.txt");

  // The opened item fills the screen with its picture as drawn.
  Rgb item;
  ASSERT_TRUE(ReadPng(headless + "/item.png", item));
  EXPECT_EQ(DifferentPixels(item, Shown(StripesPicture())), 0);

  // The window draws its pointer over the screen, the snapshots leave it out.
  for (const char* name : {"menu", "item", "back", "help"}) {
    Rgb expected;
    ASSERT_TRUE(ReadPng(headless + "/" + name + ".png", expected)) << name;
    if (std::string(name) == "menu" || std::string(name) == "back") {
      DrawPointerArrow(expected.Bytes.data(), PointerX, PointerY);
    }
    ASSERT_TRUE(WriteRgbPng(window + "/expect_" + name + ".png", expected.Bytes.data(), expected.Width,
                            expected.Height));
  }

  const std::string driver = PXAVU_SOURCE_DIR "/tests/host/window_drive.sh";
  int status = Shell("xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + driver + "' '" + pxavu + "' '" + window +
                   "' >'" + root.Path + "/drive.txt' 2>&1");
  std::string log = FileText(root.Path + "/drive.txt") + FileText(window + "/stderr.txt");
  EXPECT_EQ(status, 0) << log;
  EXPECT_NE(log.find("title: PXAVU - gallery.lst"), std::string::npos) << log;

  for (const char* name : {"menu", "item", "back", "help"}) {
    Rgb shown, expected;
    ASSERT_TRUE(ReadPng(window + "/window_" + name + ".png", shown)) << name << "\n" << log;
    ASSERT_TRUE(ReadPng(window + "/expect_" + name + ".png", expected)) << name;
    EXPECT_EQ(shown.Width, 640) << name;
    EXPECT_EQ(shown.Height, 400) << name;
    EXPECT_EQ(DifferentPixels(shown, expected), 0) << name;
  }
  // Closing the window runs the quit command.
  EXPECT_EQ(FileText(window + "/exit_code"), "0\n") << log;
}

// A help file that cannot be read (a folder in its place) ends the program
// through the I/O-error stop: the window stays up, showing the stop, until a
// key; the exit code is the DOS error, and standard error names the file.
TEST(WindowRun, AnIoErrorStopKeepsTheWindowUntilAKey) {
  if (Shell("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string pxavu = PXAVU_BINARY_DIR "/pxavu";
  ASSERT_TRUE(fs::exists(pxavu)) << "build pxavu first";
  TempFolder root("pxavu-window");
  ASSERT_FALSE(root.Path.empty());
  WriteGallery(root.Path);
  fs::remove(root.Path + "/pxa.hlp");
  fs::create_directory(root.Path + "/pxa.hlp");

  const std::string driver = PXAVU_SOURCE_DIR "/tests/host/window_stop_drive.sh";
  int status = Shell("xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + driver + "' '" + pxavu + "' '" +
                     root.Path + "' >'" + root.Path + "/drive.txt' 2>&1");
  std::string log = FileText(root.Path + "/drive.txt");
  EXPECT_EQ(status, 0) << log;
  EXPECT_NE(log.find("title: PXAVU - gallery.lst - stopped: press a key to close"), std::string::npos) << log;
  EXPECT_EQ(FileText(root.Path + "/exit_code"), "5\n") << log;
  EXPECT_EQ(FileText(root.Path + "/stderr.txt"), "Runtime error 005 at 0001:03B2.\npxa.hlp: access denied\n");
  EXPECT_EQ(FileText(root.Path + "/stdout.txt"), "Runtime error 005 at 0001:03B2.\r\n");
  Rgb shown;
  EXPECT_TRUE(ReadPng(root.Path + "/window_stop.png", shown)) << log;
}

}  // namespace
