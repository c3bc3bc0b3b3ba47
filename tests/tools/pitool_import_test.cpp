// pitool import: pictures of every kind, made here with ImageMagick's
// convert and libpng, become Pi pictures the decoder reads back at the
// expected size with at most the colours asked for, all of them colours the
// machine shows; broken pictures are refused once, with exit code 1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "machine/shown_colour.h"
#include "machine/sjis.h"
#include "support/program_run.h"
#include "tools/pitool_fixture.h"

namespace {

// A component of a decoded palette that the machine shows: a level in the
// upper four bits as stored, or shown as 17 times the level.
bool IsMachineComponent(std::uint8_t component) {
  return (component & 0x0F) == 0 || ShownComponent(component) == component;
}

class PitoolImport : public PitoolTest {
 protected:
  // Runs ImageMagick's convert in the test folder.
  void Convert(const std::string& arguments) {
    ASSERT_EQ(std::system(("cd '" + Folder + "' && convert " + arguments).c_str()), 0) << arguments;
  }
  // The Pi picture decoded back into indices and palette.
  PngImage Decoded(const std::string& pi) {
    PngImage image;
    ToolRun run = Run({"decode", PathOf(pi), PathOf(pi + ".png")});
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(ReadPngImage(PathOf(pi + ".png"), image));
    return image;
  }
  static std::set<std::uint8_t> UsedIndices(const PngImage& image) {
    return std::set<std::uint8_t>(image.Samples.begin(), image.Samples.end());
  }
  // Columns that hold a pixel of a colour brighter than mid-grey.
  static std::uint32_t BrightColumns(const PngImage& image) {
    std::uint32_t columns = 0;
    for (std::uint32_t x = 0; x < image.Width; ++x)
      for (std::uint32_t y = 0; y < image.Height; ++y)
        if (image.Palette[3 * image.Samples[y * image.Width + x]] >= 0x80) {
          ++columns;
          break;
        }
    return columns;
  }
};

TEST_F(PitoolImport, EveryKindOfPictureGivesAPiPictureOfMachineColours) {
  Convert("-size 300x200 radial-gradient:yellow-navy -quality 85 photo.jpg");
  Convert("-size 64x48 xc:none -fill red -draw 'circle 32,24 32,4' alpha.png");
  Convert("-size 40x30 gradient:green-white drawing.gif");
  Convert("-size 4000x3000 gradient:white-black -quality 70 large.jpg");
  Convert("-size 50x50 plasma:fractal -seed 7 small.png");
  Convert("-size 1x1 xc:orange one.png");
  Convert("-size 200x100 gradient:white-black -colorspace Gray grey.png");
  Convert("-size 533x300 gradient:red-cyan odd.png");
  Convert("-size 400x400 xc:white square.png");
  Convert("-size 60x40 gradient:purple-gold old.bmp");  // read by one of libvips's optional modules
  struct Case {
    std::vector<std::string> Options;
    const char* In;
    std::uint32_t Width, Height;
    std::size_t Colours;
  } cases[] = {
      {{}, "photo.jpg", 640, 400, 16},
      {{}, "alpha.png", 640, 400, 16},
      {{}, "drawing.gif", 640, 400, 16},
      {{}, "large.jpg", 640, 400, 16},
      {{}, "small.png", 640, 400, 16},
      {{}, "one.png", 640, 400, 1},
      {{}, "grey.png", 640, 400, 16},
      {{}, "old.bmp", 640, 400, 16},
      {{"--colours", "4"}, "photo.jpg", 640, 400, 4},
      {{"--colours", "2", "--dither", "0"}, "small.png", 640, 400, 2},
      {{"--fill"}, "photo.jpg", 640, 400, 16},
      {{"--size", "1280x800"}, "large.jpg", 1280, 800, 16},
      {{"--size", "800x600", "--fill"}, "photo.jpg", 800, 600, 16},
      {{"--keep"}, "odd.png", 534, 300, 16},
      {{"--keep"}, "small.png", 50, 50, 16},
      {{"--aspect"}, "photo.jpg", 640, 400, 16},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"import", c.In, "out.pi"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    std::string label = std::string(c.In) + " " + (c.Options.empty() ? "" : c.Options[0]);
    SCOPED_TRACE(label);
    ToolRun run = Run(args);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");
    PngImage image = Decoded("out.pi");
    EXPECT_EQ(image.Width, c.Width);
    EXPECT_EQ(image.Height, c.Height);
    std::set<std::uint8_t> used = UsedIndices(image);
    EXPECT_LE(used.size(), c.Colours);
    for (std::uint8_t index : used)
      for (int component = 0; component < 3; ++component)
        EXPECT_TRUE(IsMachineComponent(image.Palette[3 * index + component])) << "entry " << int(index);
    std::string stem = std::filesystem::path(c.In).stem().string();
    EXPECT_NE(Run({"info", "out.pi"}).Stdout.find("comment: \"" + stem + "\""), std::string::npos);
  }
}

TEST_F(PitoolImport, BrokenPicturesAreRefusedOnceAndLeaveNoOutput) {
  Convert("-size 300x200 radial-gradient:yellow-navy photo.jpg");
  std::vector<std::uint8_t> jpeg = FileBytes(PathOf("photo.jpg"));
  WriteFile(PathOf("cut.jpg"), std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 3));
  WriteFile(PathOf("noise.jpg"), {0xFF, 0xD8, 0xFF, 0x00, 'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  WriteFile(PathOf("text.png"), {'h', 'e', 'l', 'l', 'o'});
  std::filesystem::create_directory(PathOf("folder.png"));
  for (const char* in : {"cut.jpg", "noise.jpg", "text.png", "missing.png", "folder.png"}) {
    SCOPED_TRACE(in);
    ToolRun run = Run({"import", in, "out.pi"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
    EXPECT_TRUE(run.Stderr.starts_with(std::string("pitool: ") + in + ": ")) << run.Stderr;
    EXPECT_FALSE(FileExists(PathOf("out.pi")));
  }
  // A FIFO is refused without being opened (opening it would wait for a
  // writer); `timeout` turns a hang into a failure.
  ASSERT_EQ(mkfifo(PathOf("pipe.png").c_str(), 0644), 0);
  ToolRun pipe = RunShell("timeout 20 " + PitoolCommandLine({"import", "pipe.png", "out.pi"}));
  EXPECT_EQ(pipe.ExitCode, 1) << pipe.Stderr;
  EXPECT_EQ(pipe.Stderr, "pitool: pipe.png: not a regular file\n");
  EXPECT_FALSE(FileExists(PathOf("out.pi")));
  EXPECT_EQ(Run({"import", "photo.jpg", "out.pi", "--colours", "17"}).ExitCode, 2);
  EXPECT_EQ(Run({"import", "photo.jpg", "out.pi", "--size", "641x400"}).ExitCode, 2);
  EXPECT_EQ(Run({"import", "photo.jpg", "out.pi", "--keep", "--fill"}).ExitCode, 2);
  EXPECT_EQ(Run({"import", "photo.jpg", "out.pi", "--dither", "2"}).ExitCode, 2);
  EXPECT_EQ(Run({"import", "photo.jpg", "out.pi", "--background", "red"}).ExitCode, 2);
  EXPECT_EQ(Run({"import", "photo.jpg"}).ExitCode, 2);
  EXPECT_EQ(Run({"import", "photo.jpg", "out.pi", "--size", "640x400", "--keep"}).ExitCode, 2);
  Convert("-size 1400x20 xc:red wide.png");
  ToolRun tooWide = Run({"import", "wide.png", "out.pi", "--keep"});
  EXPECT_EQ(tooWide.ExitCode, 1);
  EXPECT_NE(tooWide.Stderr.find("1400x20"), std::string::npos) << tooWide.Stderr;
  EXPECT_FALSE(FileExists(PathOf("out.pi")));
}

// pitool without its import module beside it (nor installed) refuses to
// import with one line naming the module, and its other commands work.
TEST_F(PitoolImport, WithoutItsModuleImportIsRefusedAndTheRestWorks) {
  std::filesystem::create_directory(PathOf("bin"));
  std::filesystem::copy_file(std::string(PXAVU_BINARY_DIR) + "/pitool", PathOf("bin/pitool"));
  Convert("-size 64x40 xc:navy photo.png");
  ToolRun run = RunShell("bin/pitool import photo.png out.pi");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
  EXPECT_TRUE(run.Stderr.starts_with("pitool: import: not installed: pitool-import.so")) << run.Stderr;
  EXPECT_FALSE(FileExists(PathOf("out.pi")));
  ASSERT_EQ(Run({"import", "photo.png", "photo.pi"}).ExitCode, 0);
  ToolRun info = RunShell("bin/pitool info photo.pi");
  EXPECT_EQ(info.ExitCode, 0) << info.Stderr;
  EXPECT_NE(info.Stdout.find("640 x 400"), std::string::npos) << info.Stdout;
}

// A picture that already is what the machine shows, 640x400 in 16 of its
// colours (level L shown as 17 L), comes through unchanged.
TEST_F(PitoolImport, SixteenMachineColoursImportPixelIdentical) {
  const std::uint32_t width = 640, height = 400;
  PngImage source{width, height, 2 /* RGB */, 8, {}, {}};
  const std::uint8_t levels[16][3] = {{0, 0, 0},    {15, 15, 15}, {15, 0, 0},  {0, 15, 0},   {0, 0, 15}, {8, 8, 8},
                                      {4, 2, 1},    {1, 9, 12},   {13, 7, 3},  {6, 14, 10},  {2, 3, 11}, {12, 12, 0},
                                      {9, 1, 6},    {3, 5, 7},    {10, 4, 14}, {7, 11, 2}};
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      int colour = ((x / 8) * 7 + (y / 5) * 3 + (x * y / 97)) % 16;
      for (int c = 0; c < 3; ++c) source.Samples.push_back(static_cast<std::uint8_t>(levels[colour][c] * 17));
    }
  ASSERT_TRUE(WritePngImage(PathOf("machine.png"), source));
  ASSERT_EQ(Run({"import", "machine.png", "machine.pi"}).ExitCode, 0);
  PngImage image = Decoded("machine.pi");
  ASSERT_EQ(image.Width, width);
  ASSERT_EQ(image.Height, height);
  std::size_t different = 0;
  for (std::size_t i = 0; i < image.Samples.size(); ++i)
    for (int c = 0; c < 3; ++c)
      different += ShownComponent(image.Palette[3 * image.Samples[i] + c]) != source.Samples[3 * i + c];
  EXPECT_EQ(different, 0u);
}

// The letterbox takes the darkest colour, and --aspect makes a square
// picture 1.2 times as wide as it is high, as it looks right at 4:3.
TEST_F(PitoolImport, FittedPicturesAreCentredOnTheDarkestColour) {
  Convert("-size 400x400 xc:white -fill '#204060' -draw 'rectangle 0,0 399,9' square.png");
  for (auto [aspect, columns] : {std::pair{false, 400u}, std::pair{true, 480u}}) {
    std::vector<std::string> args = {"import", "square.png", "square.pi"};
    if (aspect) args.push_back("--aspect");
    ASSERT_EQ(Run(args).ExitCode, 0);
    PngImage image = Decoded("square.pi");
    EXPECT_EQ(BrightColumns(image), columns);
    EXPECT_EQ(image.Samples[0], 0) << "the corner is the fill colour";
    auto luma = [&](std::uint8_t index) {
      const std::uint8_t* rgb = &image.Palette[3 * index];
      return 299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2];
    };
    for (std::uint8_t index : UsedIndices(image)) EXPECT_GE(luma(index), luma(0));
  }
  ASSERT_EQ(Run({"import", "square.png", "titled.pi", "--title", "四角 square"}).ExitCode, 0);
  EXPECT_NE(Run({"info", "titled.pi"}).Stdout.find("comment: \"四角 square\""), std::string::npos);
  // A character without a Shift-JIS form becomes "?"; the title is cut on a
  // character boundary to the 50 bytes of a list title (here 49).
  const std::string kana = "あいうえおかきくけこさしすせそたちつてとなにぬね";
  ASSERT_TRUE(std::filesystem::copy_file(PathOf("square.png"), PathOf("写真😀" + kana + ".png")));
  ASSERT_EQ(Run({"import", "写真😀" + kana + ".png", "named.pi"}).ExitCode, 0);
  std::string info = Run({"info", "named.pi"}).Stdout;
  EXPECT_NE(info.find("comment: \"写真?" + kana.substr(0, 22 * 3) + "\" (49 bytes)"), std::string::npos) << info;
}

// An enlarged picture keeps its place to a fraction of a pixel: thin dark
// lines of a 516x333 picture (rows 3, 10, 17, ...) enlarged 1.2 times lie
// where the centres of their rows go, (row + 0.5) x 400 / 333 - 0.5. An
// enlargement off by under half a pixel turns text into smudges.
TEST_F(PitoolImport, EnlargedPicturesStayInPlace) {
  constexpr std::uint32_t Width = 516, Height = 333, Spacing = 7;
  PngImage lines{Width, Height, 0 /* grey */, 8, {}, {}};
  for (std::uint32_t y = 0; y < Height; ++y) lines.Samples.insert(lines.Samples.end(), Width, y % Spacing == 3 ? 0 : 255);
  ASSERT_TRUE(WritePngImage(PathOf("lines.png"), lines));
  ASSERT_EQ(Run({"import", "lines.png", "lines.pi", "--dither", "0"}).ExitCode, 0);
  PngImage image = Decoded("lines.pi");
  ASSERT_EQ(image.Height, 400u);
  constexpr double Scale = 400.0 / Height;
  auto shade = [&](int y) { return image.Palette[3 * image.Samples[y * image.Width + 320]]; };
  auto darkness = [&](int y) { return static_cast<double>(shade(0) - shade(y)); };  // row 0 is the white
  for (std::uint32_t row = 3 + Spacing; row + Spacing < Height; row += Spacing) {
    double centre = (row + 0.5) * Scale - 0.5, weight = 0, sum = 0;
    for (int y = static_cast<int>(centre) - 3; y <= static_cast<int>(centre) + 3; ++y) {
      weight += darkness(y);
      sum += darkness(y) * y;
    }
    EXPECT_NEAR(sum / weight, centre, 0.2) << "the line of source row " << row;
  }
}

// Many pictures at once, on several threads: a broken one is reported and
// the rest are written; no temporary file is left and an existing output of
// the broken one stays as it was.
TEST_F(PitoolImport, ManyPicturesAtOnceGoOnPastABrokenOne) {
  std::filesystem::create_directory(PathOf("out"));
  std::vector<std::string> args = {"import"};
  for (int i = 0; i < 8; ++i) {
    std::string name = "p" + std::to_string(i) + ".png";
    Convert("-size " + std::to_string(100 + 10 * i) + "x80 gradient:red-blue " + name);
    args.push_back(name);
  }
  WriteFile(PathOf("broken.jpg"), {0xFF, 0xD8, 0xFF});
  WriteFile(PathOf("out/broken.pi"), {'k', 'e', 'e', 'p'});
  args.insert(args.begin() + 4, "broken.jpg");
  args.insert(args.end(), {"--outdir", "out"});
  ToolRun run = Run(args);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("pitool: broken.jpg: "), std::string::npos) << run.Stderr;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Decoded("out/p" + std::to_string(i) + ".pi").Width, 640u);
  EXPECT_EQ(FileBytes(PathOf("out/broken.pi")), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  for (const auto& entry : std::filesystem::directory_iterator(PathOf("out")))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

TEST_F(PitoolImport, CatalogueImportMakesAGalleryOfAMixedFolder) {
  Convert("-size 300x200 radial-gradient:yellow-navy photo.jpg");
  Convert("-size 64x48 xc:none -fill red -draw 'circle 32,24 32,4' logo.png");
  Convert("-size 40x30 gradient:green-white kept.gif");
  Convert("-size 40x30 gradient:blue-white kept.png");  // same name as kept.gif: only one becomes kept.pi
  ASSERT_EQ(Run({"import", "photo.jpg", "done.pi", "--title", "already here"}).ExitCode, 0);
  Convert("-size 30x30 xc:black done.png");  // done.pi exists: not imported again
  WriteFile(PathOf("notes.doc"), {'h', 'i', '\r', '\n'});
  WriteFile(PathOf("broken.jpg"), {0xFF, 0xD8, 0xFF});
  std::vector<std::uint8_t> done = FileBytes(PathOf("done.pi"));

  ToolRun run = Run({"catalogue", Folder, "--import"});
  EXPECT_EQ(run.ExitCode, 1) << "broken.jpg failed";
  EXPECT_NE(run.Stderr.find("broken.jpg"), std::string::npos) << run.Stderr;
  EXPECT_NE(run.Stderr.find("kept.png"), std::string::npos) << run.Stderr;
  EXPECT_EQ(FileBytes(PathOf("done.pi")), done);
  std::vector<std::uint8_t> bytes = FileBytes(PathOf("pxavu.lst"));
  EXPECT_EQ(SjisToUtf8(std::string(bytes.begin(), bytes.end())),
            ";PXAVU list file made by pitool catalogue\r\n#\r\n"
            "done\talready here\r\n"
            "kept\tkept\r\n"
            "logo\tlogo\r\n"
            "photo\tphoto\r\n");

  ProgramRun viewer;
  for (const char* name : {"pxavu.lst", "done.pi", "kept.pi", "logo.pi", "photo.pi", "menu.pi", "doc.pi"}) {
    std::vector<std::uint8_t> file = FileBytes(PathOf(name));
    WriteCollectionFile(viewer, name, std::string(file.begin(), file.end()));
  }
  viewer.Script = "wait 100\ntype pf5\nwait 20\n";
  ASSERT_EQ(RunProgram(viewer, "pxavu.lst"), 0);
  EXPECT_TRUE(CollectionFileExists(viewer, "pxavu.lst0.pi"));

  // A second run finds nothing new to import.
  std::filesystem::remove(PathOf("broken.jpg"));
  ToolRun again = Run({"catalogue", Folder, "--import", "--force"});
  EXPECT_EQ(again.Stdout.find("imported"), std::string::npos) << again.Stdout;
}

}  // namespace
