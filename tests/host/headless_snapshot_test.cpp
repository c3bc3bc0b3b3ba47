// Snapshots of the headless host: the screen as the user sees it, the same
// bytes for the same run, and a loud stop when they cannot be written.
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "host/shared/png_write.h"
#include "host/shared/unifont.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/screen_render.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, removed with everything in it when the test leaves its scope.
struct TempFolder {
  std::string Path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "pxavu-snap-XXXXXX").string();
    // mkdtemp fills in the X characters in place. If it fails, Path stays empty and the destructor
    // removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) Path = pattern;
  }
  ~TempFolder() {
    // With an error code passed in, remove_all reports a failed deletion there instead of throwing
    // a filesystem error out of the destructor.
    std::error_code ignored;
    if (!Path.empty()) fs::remove_all(Path, ignored);
  }
};

// A file that cannot be opened gives an empty string, so a caller comparing two files must also
// check that they are not empty.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool ReadPng(const std::string& path, std::vector<std::uint8_t>& rgb, png_uint_32& width, png_uint_32& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format has to be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it: RGB
  // takes three bytes a pixel, so 4 by 2 pixels need 24.
  image.format = PNG_FORMAT_RGB;
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  width = image.width;
  height = image.height;
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

void SetPaletteEntry(int entry, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::uint8_t request[8] = {6, 0, static_cast<std::uint8_t>(entry), 0, 0, r, g, b};
  GraphicsSetPaletteEntry(request);
}

// A screen worth a picture: page 0 in colour 1 with one bar of colour 3,
// a word on the text layer and the pointer shown over it all. The palette
// bytes differ in their low four bits, which the machine does not show.
void DrawScene(int barLine) {
  GraphicsStart();
  SetPaletteEntry(1, 0xF0, 0x7F, 0x0F);
  SetPaletteEntry(3, 0x00, 0x70, 0xF0);
  // Register value 1 selects the first plane, and filling it gives every pixel colour 1. Value 2
  // below selects the second plane, so the bar adds bit 1 to a pixel that already has bit 0, which
  // makes colour 3.
  ScreenSetPlaneRegister(0x01);
  for (int i = 0; i < PlaneBytes; ++i) ScreenWriteByte(static_cast<std::uint16_t>(i), 0xFF);
  ScreenSetPlaneRegister(0x02);
  for (int x = 0; x < BytesPerLine; ++x) {
    ScreenWriteByte(static_cast<std::uint16_t>(barLine * BytesPerLine + x), 0xFF);
  }
  ConsoleReset();
  ConsoleWriteBytes("\x1b[1vPXAVU");
  MouseStart();
  // Puts the pointer where the test later samples pixel (21, 21), clear of the text in the top 16
  // lines.
  MachineMovePointer(20, 20);
  MouseShowPointer(true);
}

// Runs the script on the scene until it ends; returns the host's snapshots.
std::vector<std::string> SnapScene(const std::string& dir, int barLine, const char* script) {
  HeadlessHost host;
  std::string error;
  EXPECT_TRUE(host.LoadScript(script, error)) << error;
  host.SetSnapshotDir(dir);
  // The machine is given a pointer to the local host, so the host must live until the polling
  // below has ended.
  MachineReset(&host);
  DrawScene(barLine);
  testing::internal::CaptureStderr();
  try {
    // Each read moves the virtual clock on, which runs the script. The loop has no exit of its
    // own: the end of the script arrives as ProgramExit with code 124.
    for (;;) ReadRetraceStatus();
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.Code, 124);
  }
  testing::internal::GetCapturedStderr();
  return host.SnapshotsWritten();
}

TEST(HeadlessSnapshot, ShowsTheScreenWithoutThePointer) {
  TempFolder folder;
  // Neither new nor shots exists yet, so the host has to create the whole path before it can
  // write.
  std::vector<std::string> shots = SnapScene(folder.Path + "/new/shots", 100, "wait 1\nsnap scene.png\n");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0], folder.Path + "/new/shots/scene.png");

  std::vector<std::uint8_t> png;
  png_uint_32 width = 0, height = 0;
  ASSERT_TRUE(ReadPng(shots[0], png, width, height));
  EXPECT_EQ(width, 640u);
  EXPECT_EQ(height, 400u);
  std::vector<std::uint8_t> screen(640 * 400 * 3);
  // The machine still holds the scene after the program has ended, so it can be rendered again
  // here and compared with the file.
  RenderScreen(screen.data(), UnifontGlyph);
  // Compared inside EXPECT_TRUE so that a failure does not print two buffers of 640 * 400 * 3 =
  // 768000 bytes.
  EXPECT_TRUE(png == screen) << "the snapshot is not the rendered screen";

  // Packs a pixel as 0xRRGGBB, so the expected colours can be written as one number.
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &png[(static_cast<std::size_t>(y) * 640 + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  // Each palette byte as its level times 17: F0h 255, 7Fh and 70h 119, 0Fh 0.
  EXPECT_EQ(pixel(21, 21), 0xFF7700);   // under the pointer: the page, not the pointer
  EXPECT_EQ(pixel(300, 100), 0x0077FF); // the bar
  int lit = 0;                          // the word on the text layer over row 0
  for (int y = 0; y < 16; ++y) {
    // Five letters of 8 by 16 pixels cover this area. Any pixel that differs from the page colour
    // belongs to the text.
    for (int x = 0; x < 40; ++x) lit += pixel(x, y) != 0xFF7700;
  }
  EXPECT_GT(lit, 0);
}

TEST(HeadlessSnapshot, SameRunSameBytes) {
  TempFolder folder;
  const char* script = "snap a.png\nwait 3\nsnap b.png\n";
  std::vector<std::string> first = SnapScene(folder.Path + "/1", 100, script);
  std::vector<std::string> second = SnapScene(folder.Path + "/2", 100, script);
  // The bar is one line lower in this run. Without this contrast, a writer that ignored the
  // picture would pass the comparison of equal runs.
  std::vector<std::string> moved = SnapScene(folder.Path + "/3", 101, script);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  ASSERT_EQ(moved.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    std::string bytes = FileBytes(first[i]);
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, FileBytes(second[i])) << first[i];
    EXPECT_NE(bytes, FileBytes(moved[i])) << "a different screen gave the same file";
  }
}

TEST(HeadlessSnapshot, UnwritableSnapshotStopsTheRun) {
  TempFolder folder;
  // A plain file stands where a parent folder is needed, so creating the path fails even for a
  // user whom permissions would not stop.
  std::ofstream(folder.Path + "/plain-file") << "not a directory";
  HeadlessHost host;
  std::string error;
  ASSERT_TRUE(host.LoadScript("snap x.png\n", error));
  host.SetSnapshotDir(folder.Path + "/plain-file/shots");
  MachineReset(&host);
  testing::internal::CaptureStderr();
  int code = 0;
  try {
    for (;;) ReadRetraceStatus();
  } catch (const ProgramExit& exit) {
    code = exit.Code;
  }
  std::string stderrText = testing::internal::GetCapturedStderr();
  // Code 2 tells this stop from the 124 of a script that ran to its end, and from the 0 that code
  // holds if nothing was thrown.
  EXPECT_EQ(code, 2);
  EXPECT_NE(stderrText.find("cannot write snapshot"), std::string::npos) << stderrText;
  EXPECT_TRUE(host.SnapshotsWritten().empty());
}

TEST(HeadlessSnapshot, PngWriterRefusesWhatItCannotWrite) {
  TempFolder folder;
  std::vector<std::uint8_t> rgb(4 * 2 * 3);
  // The 24 bytes run from 0 to 23 * 11 = 253 without wrapping, so all differ, and swapped
  // channels, pixels or rows would show when the file is read back.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 11);
  // The writer itself does not create missing folders, unlike the host with its snapshot folder.
  EXPECT_FALSE(WriteRgbPng(folder.Path + "/missing/dir/x.png", rgb.data(), 4, 2));
  EXPECT_FALSE(WriteRgbPng(folder.Path + "/empty.png", rgb.data(), 0, 2));
  // A refused size must not leave a file behind either.
  EXPECT_FALSE(fs::exists(folder.Path + "/empty.png"));
  ASSERT_TRUE(WriteRgbPng(folder.Path + "/small.png", rgb.data(), 4, 2));
  std::vector<std::uint8_t> back;
  png_uint_32 width = 0, height = 0;
  ASSERT_TRUE(ReadPng(folder.Path + "/small.png", back, width, height));
  EXPECT_EQ(width, 4u);
  EXPECT_EQ(height, 2u);
  EXPECT_EQ(back, rgb);
}

}  // namespace
