// The encoder's output byte for byte: headers, code streams worked out by
// hand from the format's code tables, and the viewer's own menu page call.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/machine.h"
#include "pi/encoder_fixture.h"
#include "pi/pi_encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes PaletteOf(const PaletteBytes& palette) { return Bytes(palette.begin(), palette.end()); }

// The header PiEncode writes with no comment, options 0 and position (0, 0).
Bytes PlainHeader(std::uint16_t width, std::uint16_t height, const PaletteBytes& palette) {
  return Join({Text("Pi"),
               {0x1A, 0x00, 0x00, 0x00, 0x00, 0x04},
               Text("PC98"),
               {0x00, 0x00},
               {static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width),
                static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height)},
               PaletteOf(palette)});
}

using EncoderBytes = EncoderTest;

// A full page of one colour saved from the screen as the viewer saves its menu pages.
TEST_F(EncoderBytes, ViewerMenuPageOfOneColour) {
  struct Case {
    std::uint8_t Colour;
    Bytes Codes;
  };
  const Case cases[] = {
      {0, {0xA3, 0xFF, 0xFD, 0xE8, 0x00, 0x00, 0x00, 0x00}},
      {7, {0x66, 0x3F, 0xFF, 0xDE, 0x80, 0x00, 0x00, 0x00, 0x00}},
  };
  const PaletteBytes palette = TestPalette(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Colour));
    DrawOnPage(FlatPicture(640, 400, c.Colour), 0, 0);
    std::string path = PathOf("pxa1.pi");
    ASSERT_EQ(PiSave(path, Segment, Paragraphs, 0, 0, 640, 400, 0, palette.data(), "PXA INDEX"), 0);
    Bytes header = Join({Text("Pi"),
                         Text("PXA INDEX"),
                         {0x1A, 0x00, 0x00, 0x00, 0x00, 0x04},
                         Text("PC98"),
                         {0x00, 0x00, 0x02, 0x80, 0x01, 0x90},
                         PaletteOf(palette)});
    ASSERT_EQ(header.size(), 75u);
    EXPECT_EQ(FileBytes(path), Join({header, c.Codes}));
  }
}

// Reading the screen gives the same file as reading the same colours from
// memory: lines past 399 come from the top, columns from x on.
TEST_F(EncoderBytes, ScreenAreaIsReadLineByLineFromY) {
  DrawOnPage(NoisePicture(640, 400, 21, 5), 0, 0);
  struct Case {
    int X, Y, Width, Height;
  };
  const Case cases[] = {
      {24, 390, 40, 30}, {0, 399, 640, 2}, {601, 0, 38, 5}, {8, 100, 16, 400}, {0, 0, 640, 803}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " at " << c.X << "," << c.Y);
    Picture area = FlatPicture(c.Width, c.Height, 0);
    for (int row = 0; row < c.Height; ++row)
      for (int column = 0; column < c.Width; ++column)
        area.Pixels[row * c.Width + column] =
            static_cast<std::uint8_t>(PagePixel(Machine().DrawPage, c.X + column, (c.Y + row) % 400));
    const PaletteBytes palette = TestPalette(5);
    ASSERT_EQ(PiSave(PathOf("screen.pi"), Segment, Paragraphs, static_cast<std::int16_t>(c.X),
                     static_cast<std::int16_t>(c.Y), static_cast<std::uint16_t>(c.Width),
                     static_cast<std::uint16_t>(c.Height), 0, palette.data(), "s"),
              0);
    // The block read's request of the last line stays in the work area:
    // PlaneLine's address, 0, x1, y1, x2, y2.
    const int last = (c.Y + c.Height - 1) % 400;
    const std::uint16_t words[7] = {326, Segment, 0, static_cast<std::uint16_t>(c.X),
                                    static_cast<std::uint16_t>(last),
                                    static_cast<std::uint16_t>(c.X + c.Width - 1),
                                    static_cast<std::uint16_t>(last)};
    Bytes request;
    for (std::uint16_t word : words)
      request.insert(request.end(), {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8)});
    EXPECT_EQ(Bytes(Memory.begin() + 312, Memory.begin() + 326), request);
    ASSERT_EQ(Encode(area, PathOf("memory.pi"), static_cast<std::int16_t>(c.X),
                     static_cast<std::int16_t>(c.Y), 0, palette, "s"),
              0);
    EXPECT_EQ(FileBytes(PathOf("screen.pi")), FileBytes(PathOf("memory.pi")));
  }
}

// Code streams of small areas, as bits worked out from the code tables.
TEST_F(EncoderBytes, CodeStreams) {
  const std::vector<std::uint8_t> zeros(8, 0), ones(8, 1);
  struct Case {
    const char* What;
    Picture Area;
    Bytes Codes;
  };
  const Case cases[] = {
      // Opening pair, a one-pair copy from position 0 (tied with 1 and 2), a
      // colour run of three pairs closed by the picture's end.
      {"eight colours in a row",
       PictureFromRows({{0, 1, 2, 3, 4, 5, 6, 7}}),
       {0x9F, 0x03, 0xEF, 0xDF, 0x7E, 0xFB, 0xE0, 0x00, 0x00, 0x00}},
      // Position 0 may not follow position 0: a colour run, ended by bit 0
      // before a copy from position 1.
      {"two colours in pairs",
       PictureFromRows({{0, 0, 1, 1, 0, 0, 1, 1}}),
       {0xA0, 0x3F, 0x13, 0x40, 0x00, 0x00, 0x00}},
      // One run of 16 + 6 pairs over two areas, then a colour run and a
      // one-pair copy.
      {"run carried into a short last area",
       PictureFromRows({zeros, zeros, zeros, zeros, zeros, {0, 0, 0, 0, 1, 1, 1, 1}}),
       StreamWithEnding("10 10  00 111100110  00 011111 10  0 00 0")},
      // The run reaches exactly the end of the first area and no candidate
      // matches the next one: 16 pairs from position 0.
      {"run ending at an area's end", PictureFromRows({zeros, zeros, zeros, zeros, ones, ones, ones, ones}),
       StreamWithEnding("10 10  00 111100000  00 011111 10  0 00 1110111")},
      // Colour 5 is entry 11 of list 0; then position 0, 2 back, 4 pairs.
      {"one line of one colour", PictureFromRows({{5, 5, 5, 5, 5, 5, 5, 5}}),
       StreamWithEnding("011011 10  00 11000")},
  };
  const PaletteBytes palette = TestPalette(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = PathOf("area.pi");
    ASSERT_EQ(Encode(c.Area, path, 0, 0, 0, palette), 0);
    EXPECT_EQ(FileBytes(path), Join({PlainHeader(c.Area.Width, c.Area.Height, palette), c.Codes}));
  }
}

TEST_F(EncoderBytes, HeaderFieldsFollowOptionsAndPosition) {
  const PaletteBytes palette = TestPalette(2);
  const Bytes noPosition = {0x00, 0x00};
  struct Case {
    std::uint8_t Options;
    std::int16_t X, Y;
    Bytes ModeAndAspect, Extension;
    bool HasPalette;
  };
  const Case cases[] = {
      {0x00, 0, 0, {0x00, 0x00, 0x00}, noPosition, true},
      {0x01, 0, 0, {0x80, 0x00, 0x00}, noPosition, false},
      {0x02, 0, 0, {0x00, 0x02, 0x01}, noPosition, true},
      {0x03, 0, 0, {0x80, 0x02, 0x01}, noPosition, false},
      {0xFC, 0, 0, {0x00, 0x00, 0x00}, noPosition, true},  // other bits change nothing
      {0x00, 100, 50, {0x00, 0x00, 0x00}, {0x00, 0x05, 0x01, 0x00, 0x64, 0x00, 0x32}, true},
      {0x00, 0, 0x123, {0x00, 0x00, 0x00}, {0x00, 0x05, 0x01, 0x00, 0x00, 0x01, 0x23}, true},
      {0x00, 0x234, 0, {0x00, 0x00, 0x00}, {0x00, 0x05, 0x01, 0x02, 0x34, 0x00, 0x00}, true},
  };
  const Picture area = FlatPicture(16, 2, 0);
  const Bytes codes = StreamWithEnding("10 10 00 111100000");  // 16 pairs from position 0
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "options " << int(c.Options) << " at " << c.X << "," << c.Y);
    std::string path = PathOf("header.pi");
    ASSERT_EQ(Encode(area, path, c.X, c.Y, c.Options, palette, "note"), 0);
    Bytes expected = Join({Text("Pi"),
                           Text("note"),
                           {0x1A, 0x00},
                           c.ModeAndAspect,
                           {0x04},
                           Text("PC98"),
                           c.Extension,
                           {0x00, 0x10, 0x00, 0x02},
                           c.HasPalette ? PaletteOf(palette) : Bytes{},
                           codes});
    EXPECT_EQ(FileBytes(path), expected);
  }
}

TEST_F(EncoderBytes, CommentIsWrittenByteForByteAndCutAt255) {
  const Picture area = FlatPicture(8, 1, 0);
  struct Case {
    std::string Comment;
    std::size_t Written;
  };
  const Case cases[] = {{"", 0},
                        {"\x83\x73\x83\x4E\x83\x60\x83\x83", 8},
                        {std::string(255, 'c'), 255},
                        {std::string(300, 'c'), 255}};
  for (const Case& c : cases) {
    std::string path = PathOf("comment.pi");
    ASSERT_EQ(Encode(area, path, 0, 0, 0, PaletteBytes{}, c.Comment), 0);
    Bytes file = FileBytes(path);
    ASSERT_GT(file.size(), 3 + c.Written);
    EXPECT_EQ(Bytes(file.begin() + 2, file.begin() + 2 + c.Written), Text(c.Comment.substr(0, c.Written)));
    EXPECT_EQ(file[2 + c.Written], 0x1A);
    EXPECT_EQ(file[3 + c.Written], 0x00);
  }
}

// OutputBuffer is whatever the work buffer leaves after the window; its size
// changes when the file is written, never what is written. The smallest
// buffers put OutputEnd in the middle of many codes.
TEST_F(EncoderBytes, OutputBufferSizeDoesNotChangeTheFile) {
  Picture area = NoisePicture(64, 120, 6);
  std::fill(area.Pixels.begin() + 64 * 40, area.Pixels.begin() + 64 * 80, 3);  // long runs too
  PiLineSource source{[](std::uint16_t line, std::uint8_t* colours, void* context) {
                        const auto& p = *static_cast<const Picture*>(context);
                        std::copy_n(p.Pixels.begin() + line * p.Width, p.Width, colours);
                      },
                      &area};
  ASSERT_EQ(Encode(area, PathOf("large.pi")), 0);
  const Bytes expected = FileBytes(PathOf("large.pi"));
  // The work fields and window of width 64 take 742 bytes, a header 326.
  for (std::uint16_t paragraphs : {67, 68, 69, 70, 71, 100, 255, 4095}) {
    SCOPED_TRACE(paragraphs);
    std::string path = PathOf("small.pi");
    ASSERT_EQ(PiEncode(path, Segment, paragraphs, 0, 0, 64, 120, 0, PaletteBytes{}.data(), "", source), 0);
    EXPECT_EQ(FileBytes(path), expected);
  }
}

// The file is written in OutputBuffer-sized pieces (OutputBuffer ends with
// the work buffer or with its first 64 KB) and one shorter last piece.
TEST_F(EncoderBytes, WritesFillOutputBuffer) {
  struct Case {
    std::uint16_t Paragraphs;
    int Width, Height;
  };
  const Case cases[] = {{200, 64, 400}, {1000, 640, 400}, {4096, 640, 400}, {40000, 640, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Paragraphs << " paragraphs, " << c.Width << "x" << c.Height);
    const Picture area = NoisePicture(c.Width, c.Height, 12);
    PiLineSource source{[](std::uint16_t line, std::uint8_t* colours, void* context) {
                          const auto& p = *static_cast<const Picture*>(context);
                          std::copy_n(p.Pixels.begin() + line * p.Width, p.Width, colours);
                        },
                        const_cast<Picture*>(&area)};
    Host.Writes.clear();
    std::string path = PathOf("pieces.pi");
    ASSERT_EQ(PiEncode(path, Segment, c.Paragraphs, 0, 0, area.Width, area.Height, 0, PaletteBytes{}.data(),
                       "", source),
              0);
    // After the work fields (326 bytes), PlaneLine and PixelWindow.
    const std::size_t buffer =
        std::min<std::size_t>(c.Paragraphs * 16u, 65536) - (326 + 4 * (c.Width / 8) + 6 * c.Width);
    const std::size_t size = FileBytes(path).size();
    ASSERT_GE(Host.Writes.size(), size > buffer ? 2u : 1u);
    for (std::size_t i = 0; i + 1 < Host.Writes.size(); ++i) EXPECT_EQ(Host.Writes[i], buffer) << i;
    EXPECT_GT(Host.Writes.back(), 0);
    EXPECT_LE(Host.Writes.back(), buffer);
    EXPECT_EQ((Host.Writes.size() - 1) * buffer + Host.Writes.back(), size);
  }
}

// Nothing of one save survives into the next: the colour lists and the
// previous position start afresh.
TEST_F(EncoderBytes, SecondSaveWritesTheSameBytes) {
  const Picture area = NoisePicture(64, 9, 5);
  ASSERT_EQ(Encode(area, PathOf("first.pi"), 3, 4, 0, TestPalette(4), "same"), 0);
  ASSERT_EQ(Encode(area, PathOf("second.pi"), 3, 4, 0, TestPalette(4), "same"), 0);
  EXPECT_EQ(FileBytes(PathOf("first.pi")), FileBytes(PathOf("second.pi")));
}

}  // namespace
