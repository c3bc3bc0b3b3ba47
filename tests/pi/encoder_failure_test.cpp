// What the encoder refuses and how it fails: no file and no output for a
// refused size, "a" and the DOS error when the file cannot be made, and no
// file left behind (an old one kept) when a write fails or falls short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "machine/dos.h"
#include "pi/encoder_fixture.h"
#include "pi/pi_encoder.h"
#include "pi/pi_format.h"

namespace {

using EncoderFailure = EncoderTest;

TEST_F(EncoderFailure, RefusedSizesMakeNoFileAndPrintNothing) {
  struct Case {
    std::int16_t X, Y;
    std::uint16_t Width, Height;
    bool Screen;
  };
  const Case cases[] = {
      {0, 0, 7, 4, false},    {0, 0, 9, 4, false},    {0, 0, 0, 4, false},  {0, 0, 6, 4, false},
      {0, 0, 1282, 4, false}, {0, 0, 1281, 4, false}, {0, 0, 8, 0, false},  {0, 0, 641, 4, true},
      {8, 0, 640, 4, true},   {634, 0, 8, 4, true},   {-8, 0, 16, 4, true}, {0, 0, 642, 4, true},
  };
  const PaletteBytes palette{};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " at " << c.X
                                    << (c.Screen ? " from the screen" : ""));
    std::string path = PathOf("refused.pi");
    Picture area = FlatPicture(c.Width, c.Height, 1);
    std::int16_t result =
        c.Screen ? PiSave(path, Segment, Paragraphs, c.X, c.Y, c.Width, c.Height, 0, palette.data(), "")
                 : Encode(area, path, c.X, c.Y);
    EXPECT_EQ(result, PiBadSize);
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(Host.Stdout, "");
  }
}

// The widest and narrowest areas the screen allows are taken.
TEST_F(EncoderFailure, AreasThatJustFitTheScreen) {
  const PaletteBytes palette{};
  EXPECT_EQ(PiSave(PathOf("wide.pi"), Segment, Paragraphs, 0, 0, 640, 2, 0, palette.data(), ""), 0);
  EXPECT_EQ(PiSave(PathOf("right.pi"), Segment, Paragraphs, 632, 5, 8, 1, 0, palette.data(), ""), 0);
  EXPECT_EQ(Host.Stdout, "");
}

TEST_F(EncoderFailure, FileThatCannotBeCreated) {
  struct Case {
    std::string Path;
    std::int16_t Result;
  };
  const Case cases[] = {
      {PathOf("missing/index.pi"), DosPathNotFound}, {Folder, DosAccessDenied},  // a directory of that name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    Host.Stdout.clear();
    EXPECT_EQ(Encode(FlatPicture(8, 1, 0), c.Path), c.Result);
    EXPECT_EQ(Host.Stdout, "a");
  }
  EXPECT_FALSE(FileExists(PathOf("missing")));
}

// A small work buffer makes several writes: the first, one in the middle of
// the coding and the last can each fail, by an error or by writing short.
// Either way nothing new is left under the name, and a file that was there
// before stays exactly as it was.
TEST_F(EncoderFailure, FailedWriteLeavesNoFileAndKeepsTheOldOne) {
  constexpr std::uint16_t SmallBuffer = 200;
  constexpr std::size_t OutputBuffer =
      200 * 16 - (326 + 4 * 8 + 6 * 64);  // after the work fields of width 64
  const Picture noise = NoisePicture(64, 400, 9);
  const std::string path = PathOf("failed.pi");
  PiLineSource source{[](std::uint16_t line, std::uint8_t* colours, void* context) {
                        const auto& p = *static_cast<const Picture*>(context);
                        std::copy_n(p.Pixels.begin() + line * p.Width, p.Width, colours);
                      },
                      const_cast<Picture*>(&noise)};
  auto save = [&] {
    return PiEncode(path, Segment, SmallBuffer, 0, 0, noise.Width, noise.Height, 0, PaletteBytes{}.data(), "",
                    source);
  };
  ASSERT_EQ(save(), 0);
  const std::size_t writes = (FileBytes(path).size() + OutputBuffer - 1) / OutputBuffer;
  ASSERT_GE(writes, 3u);
  struct Case {
    long FailingWrite;
    bool Short;
    std::int16_t Result;
  };
  const Case cases[] = {{1, false, DosWriteFault},
                        {1, true, DosDiskFull},
                        {2, false, DosWriteFault},
                        {2, true, DosDiskFull},
                        {static_cast<long>(writes), false, DosWriteFault},
                        {static_cast<long>(writes), true, DosDiskFull}};
  const std::vector<std::uint8_t> old = FileBytes(path);
  auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(Folder), std::filesystem::directory_iterator());
  };
  for (const Case& c : cases) {
    for (bool oldFile : {true, false}) {
      SCOPED_TRACE(testing::Message() << "write " << c.FailingWrite << (c.Short ? " short" : "")
                                      << (oldFile ? " over an old file" : ""));
      std::filesystem::remove(path);
      if (oldFile) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(old.data()),
                                                                static_cast<std::streamsize>(old.size()));
      Host.FailWrite(c.FailingWrite, c.Short);
      EXPECT_EQ(save(), c.Result);
      EXPECT_EQ(FileExists(path), oldFile);
      if (oldFile) {
        EXPECT_EQ(FileBytes(path), old);
      }
      EXPECT_EQ(entries(), oldFile ? 1 : 0) << "a temporary file was left";
      Host.FailWrite(0, false);
    }
  }
  EXPECT_EQ(Host.Stdout, "");
}

TEST_F(EncoderFailure, WorkBufferTooSmallForTheWindow) {
  const Picture area = FlatPicture(1280, 2, 0);
  PiLineSource source{[](std::uint16_t, std::uint8_t* colours, void*) { std::fill_n(colours, 1280, 0); },
                      nullptr};
  // The fixed fields, PlaneLine, PixelWindow and a header of 326 bytes.
  const std::uint16_t needed = (326 + 640 + 7680 + 326) / 16 + 1;
  EXPECT_EQ(PiEncode(PathOf("small.pi"), Segment, needed - 1, 0, 0, 1280, 2, 0, nullptr, "", source),
            DosNotEnoughMemory);
  EXPECT_FALSE(FileExists(PathOf("small.pi")));
  EXPECT_EQ(PiEncode(PathOf("small.pi"), Segment, needed, 0, 0, 1280, 2, 0, nullptr, "", source), 0);
}

}  // namespace
