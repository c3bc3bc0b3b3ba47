// PXAVU as the desktop starts it, on a 1366x768 virtual X display: the
// launcher without a file opens the demo collection installed with it, in a
// first window larger than the 640x400 screen; the viewer shows one picture
// until a click.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/shared/png_write.h"
#include "host/shared/pointer_arrow.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// PXAVU_BINARY_DIR has to be a string literal, since it is joined to the rest of the path at
// compile time.
const std::string Pxavu = PXAVU_BINARY_DIR "/pxavu";
const std::string Demo = PXAVU_BINARY_DIR "/share/pxavu/demo";

TEST(WindowDesktop, TheLauncherOpensTheDemoAndTheViewerAPicture) {
  if (Shell("command -v xvfb-run openbox xprop xdotool >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run, openbox, xprop or xdotool is not installed";
  }
  ASSERT_TRUE(fs::exists(Pxavu)) << "build pxavu first";
  ASSERT_TRUE(fs::exists(Demo + "/pxavu.lst1.pi")) << "build the pxavu_shipped_demo target first";
  TempFolder root("pxavu-desktop");
  ASSERT_FALSE(root.Path.empty());
  // The driver script gets this folder as its second argument, so the picture and the expected
  // images go here, while scripts, snapshots and the log stay in root.
  const std::string window = root.Path + "/window";
  fs::create_directories(window);
  fs::copy_file(Demo + "/julia.pi", window + "/picture.pi");

  // What the two windows must show, from headless runs of the same.
  std::ofstream(root.Path + "/menu.script") << "move 320 20\nwait 600\nsnap menu.png\ntype pf5\nwait 30\n";
  std::ofstream(root.Path + "/view.script") << "wait 200\nsnap view.png\nclick left\nwait 100\n";
  // PXAPATH is removed so that a value set by the caller cannot affect the run. The snapshot lands
  // in root because of the cd.
  ASSERT_EQ(Shell("cd '" + root.Path + "' && env -u PXAPATH '" + Pxavu +
                  "' --launcher --headless --script menu.script --snapshots . >/dev/null 2>&1"),
            0);
  // Run from the window folder, so the script and the snapshot folder are reached through "..",
  // and view.png ends up beside menu.png.
  ASSERT_EQ(Shell("cd '" + window + "' && '" + Pxavu +
                  "' --view picture.pi --headless --script ../view.script --snapshots .. >/dev/null 2>&1"),
            0);
  Rgb menu, view;
  ASSERT_TRUE(ReadPng(root.Path + "/menu.png", menu));
  ASSERT_TRUE(ReadPng(root.Path + "/view.png", view));
  // The arrow goes where menu.script moved the pointer, 320 20; change both together. The viewer's
  // picture gets no arrow.
  DrawPointerArrow(menu.Bytes.data(), 320, 20);
  ASSERT_TRUE(WriteRgbPng(window + "/expect_menu.png", menu.Bytes.data(), menu.Width, menu.Height));
  ASSERT_TRUE(WriteRgbPng(window + "/expect_view.png", view.Bytes.data(), view.Width, view.Height));

  const std::string driver = PXAVU_SOURCE_DIR "/tests/host/window_desktop.sh";
  // -a lets xvfb-run pick a free display number. Both output streams go to drive.txt, which the
  // title checks search and failures print.
  int status = Shell("xvfb-run -a -s '-screen 0 1366x768x24' sh '" + driver + "' '" + Pxavu + "' '" + window +
                     "' >'" + root.Path + "/drive.txt' 2>&1");
  std::string log = FileText(root.Path + "/drive.txt");
  ASSERT_EQ(status, 0) << log;
  EXPECT_NE(log.find("title: PXAVU - pxavu.lst"), std::string::npos) << log;
  EXPECT_NE(log.find("title: PXAVU - picture.pi"), std::string::npos) << log;
  EXPECT_EQ(FileText(window + "/view_exit"), "0\n") << log;

  int width = 0, height = 0;
  // Both numbers must be read before the bounds mean anything: "1006x629" gives 2 and lies within
  // 641..1366 by 401..768.
  ASSERT_EQ(std::sscanf(FileText(window + "/first_size").c_str(), "%dx%d", &width, &height), 2) << log;
  EXPECT_GT(width, 640) << "the first window on a 1366x768 screen";
  EXPECT_GT(height, 400);
  EXPECT_LE(width, 1366);
  EXPECT_LE(height, 768);
}

}  // namespace
