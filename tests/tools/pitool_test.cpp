// pitool as users run it: conversions both ways, what info shows, and the
// exit codes and messages of bad input and wrong usage.
#include <gtest/gtest.h>
#include <png.h>

#include <random>

#include "machine/shown_colour.h"
#include "pi/pi_format.h"
#include "tools/pitool_fixture.h"

namespace {

// The fixed seed makes each run draw the same picture. Values stay in 0 to entries - 1, so entries
// must be at least 1.
std::vector<std::uint8_t> RandomIndices(std::size_t count, int entries, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> indices(count);
  for (std::uint8_t& index : indices) index = static_cast<std::uint8_t>(random() % entries);
  return indices;
}

// The palette pitool's PNGs carry: the entries given, then zero bytes up to 16.
std::vector<std::uint8_t> PaddedPalette(std::vector<std::uint8_t> palette) {
  // 48 bytes are 16 entries of three components. A PNG with 5 entries has 15 bytes, so the 33
  // after them become zero.
  palette.resize(48, 0);
  return palette;
}

// What a PNG's colours become through encode and decode: each the colour the
// machine shows nearest to it.
std::vector<std::uint8_t> ShownNearest(std::vector<std::uint8_t> palette) {
  // The inner call stands for encode, which picks the palette byte to store; the outer one stands
  // for decode, which turns that byte into the component shown. Each component is treated by
  // itself.
  for (std::uint8_t& value : palette) value = ShownComponent(PaletteByteNearest(value));
  return palette;
}

// For palette bytes that already stand in a Pi file or are the default ones: only decode's half of
// the way is applied, without the search for the nearest byte.
std::vector<std::uint8_t> Shown(std::vector<std::uint8_t> palette) {
  for (std::uint8_t& value : palette) value = ShownComponent(value);
  return palette;
}

using PitoolConvert = PitoolTest;

// The indices stay; each colour becomes the nearest the machine shows.
TEST_F(PitoolConvert, IndexedPngKeepsIndicesAndTheNearestColours) {
  // Entries must fit the depth, at most 2 to the power of BitDepth, since the indices drawn run up
  // to Entries - 1.
  struct Case {
    std::uint32_t Width, Height;
    int BitDepth, Entries;
  };
  // Every depth from 1 to 8 occurs, with full and partly filled palettes. At 10 pixels of 2 bits a
  // row takes 20 bits, so it ends inside a byte; 8 x 1 is a single row whose palette stops at 5
  // entries.
  const Case cases[] = {{16, 4, 4, 16},    {8, 1, 8, 5},     {10, 7, 2, 4},
                        {700, 450, 8, 16}, {1280, 3, 4, 16}, {64, 9, 1, 2}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " depth " << c.BitDepth);
    // Counting the seed up gives each case its own picture, so a file left from the case before
    // would not pass for the new one.
    PngImage original = IndexedImage(c.Width, c.Height, RandomIndices(c.Width * c.Height, c.Entries, seed++),
                                     c.Entries, c.BitDepth);
    ASSERT_TRUE(WritePngImage(PathOf("in.png"), original));
    ToolRun encode = Run({"encode", "in.png", "写真.pi"});
    ASSERT_EQ(encode.ExitCode, 0) << encode.Stderr;
    // A conversion that succeeds prints nothing on either stream.
    EXPECT_EQ(encode.Stdout + encode.Stderr, "");
    ToolRun decode = Run({"decode", "写真.pi", "out.png"});
    ASSERT_EQ(decode.ExitCode, 0) << decode.Stderr;
    PngImage back;
    ASSERT_TRUE(ReadPngImage(PathOf("out.png"), back));
    EXPECT_EQ(back.ColourType, PNG_COLOR_TYPE_PALETTE);
    // Decode writes 4 bits per pixel whatever depth the first PNG had. The samples can still be
    // compared below because they are held one index to a byte.
    EXPECT_EQ(back.BitDepth, 4);
    EXPECT_EQ(back.Width, c.Width);
    EXPECT_EQ(back.Height, c.Height);
    EXPECT_EQ(back.Palette, ShownNearest(PaddedPalette(original.Palette)));
    EXPECT_EQ(back.Samples, original.Samples);
  }
}

// A PNG that is not indexed gets its indices in order of first appearance.
TEST_F(PitoolConvert, OtherPngsNumberTheirColoursInOrder) {
  // These are places in levels, not the indices expected back: the picture begins with colour 2,
  // so that colour has to become index 0.
  const std::vector<std::uint8_t> order = {2, 2, 0, 1, 0, 2, 3, 3, 1, 0, 2, 2, 3, 1, 0, 0};  // 8 x 2
  const std::uint8_t levels[4] = {0x90, 0x10, 0xF0, 0x40};
  struct Case {
    const char* What;
    int ColourType, BitDepth, Channels;
  };
  const Case cases[] = {{"RGB", PNG_COLOR_TYPE_RGB, 8, 3},
                        {"RGB with alpha", PNG_COLOR_TYPE_RGB_ALPHA, 8, 4},
                        {"grey", PNG_COLOR_TYPE_GRAY, 8, 1},
                        {"16-bit grey", PNG_COLOR_TYPE_GRAY, 16, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    PngImage image{8, 2, c.ColourType, c.BitDepth, {}, {}};
    for (std::size_t i = 0; i < order.size(); ++i) {
      std::uint8_t level = levels[order[i]];
      // Colour pictures add 0, 1 and 2 to the level, so 90h becomes 90h 91h 92h and a swap of
      // channels can be told before rounding. The alpha differs at every pixel, 0 to 240 in steps
      // of 16: if it counted as part of the colour, there would be 16 entries instead of 4.
      for (int channel = 0; channel < c.Channels; ++channel)
        image.Samples.push_back(channel == 3 ? static_cast<std::uint8_t>(i * 16)
                                             : static_cast<std::uint8_t>(level + channel * (c.Channels > 2)));
    }
    ASSERT_TRUE(WritePngImage(PathOf("in.png"), image));
    ASSERT_EQ(Run({"encode", "in.png", "out.pi"}).ExitCode, 0);
    ASSERT_EQ(Run({"decode", "out.pi", "out.png"}).ExitCode, 0);
    PngImage back;
    ASSERT_TRUE(ReadPngImage(PathOf("out.png"), back));
    // First appearances: colour 2, then 0, 1, 3.
    const int first[4] = {2, 0, 1, 3};
    // Built in the order of first appearance. The first entry comes from level F0h: F0h F1h F2h
    // for the colour pictures, three times F0h for the grey ones, whose single sample serves all
    // three components.
    std::vector<std::uint8_t> expectedPalette;
    for (int colour : first) {
      for (int channel = 0; channel < 3; ++channel)
        expectedPalette.push_back(static_cast<std::uint8_t>(levels[colour] + (c.Channels > 2 ? channel : 0)));
    }
    EXPECT_EQ(back.Palette, ShownNearest(PaddedPalette(expectedPalette)));
    // A colour's new index is its place in first, so the row 2 2 0 1 0 2 3 3 becomes 0 0 1 2 1 0 3
    // 3.
    std::vector<std::uint8_t> expected;
    for (std::uint8_t colour : order)
      expected.push_back(static_cast<std::uint8_t>(std::find(first, first + 4, colour) - first));
    EXPECT_EQ(back.Samples, expected);
  }
}

// Checks the options three ways: as bytes at the start of the file, as text from info, and as the
// palette decode gives.
TEST_F(PitoolConvert, EncodeOptionsReachTheHeader) {
  ASSERT_TRUE(WritePngImage(PathOf("in.png"), IndexedImage(16, 4, RandomIndices(64, 16, 3), 16)));
  ToolRun run = Run({"encode", "in.png", "out.pi", "--comment", "テスト", "--default-palette", "--aspect",
                     "--position", "100,50"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  std::vector<std::uint8_t> file = FileBytes(PathOf("out.pi"));
  // Numbers stand high byte first: the position 100,50 as 00 64 00 32, the size 16 x 4 as 00 10 00
  // 04. The comment is stored in two bytes per character here, hence the 6 bytes info reports for
  // three characters.
  const std::vector<std::uint8_t> header = {'P',  'i',  0x83, 0x65, 0x83, 0x58, 0x83, 0x67, 0x1A, 0x00,
                                            0x80, 0x02, 0x01, 0x04, 'P',  'C',  '9',  '8',  0x00, 0x05,
                                            0x01, 0x00, 0x64, 0x00, 0x32, 0x00, 0x10, 0x00, 0x04};
  // Must stop the test when the file is too short, since the range copied next would otherwise
  // reach past its end.
  ASSERT_GT(file.size(), header.size());
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + header.size()), header);

  ToolRun info = Run({"info", "out.pi"});
  ASSERT_EQ(info.ExitCode, 0) << info.Stderr;
  // The mode entry has no closing part, so the rest of that line is left open. The palette is
  // listed even though this file relies on the default one.
  for (const char* line : {"signature: Pi\n", "comment: \"テスト\" (6 bytes)\n", "mode: 80h (default palette",
                           "aspect: 02h 01h (every line shown twice)\n", "planes: 4\n", "machine: \"PC98\"\n",
                           "extension: 5 bytes, position 100,50\n", "size: 16 x 4\n", "  15: F0 F0 F0\n"}) {
    EXPECT_NE(info.Stdout.find(line), std::string::npos) << line << " in\n" << info.Stdout;
  }
  ASSERT_EQ(Run({"decode", "out.pi", "out.png"}).ExitCode, 0);
  PngImage back;
  ASSERT_TRUE(ReadPngImage(PathOf("out.png"), back));
  // The colours of in.png are gone: with the default palette, decode shows those 48 bytes in place
  // of the picture's own.
  EXPECT_EQ(back.Palette, Shown(std::vector<std::uint8_t>(DefaultPalette, DefaultPalette + 48)));
}

// Without options the optional parts stay empty. The PNG has two entries, so entry 1 still has a
// colour and entry 2 is the first of the zero padding.
TEST_F(PitoolConvert, InfoOfAPlainFile) {
  ASSERT_TRUE(WritePngImage(PathOf("in.png"), IndexedImage(8, 2, std::vector<std::uint8_t>(16, 0), 2)));
  ASSERT_EQ(Run({"encode", "in.png", "plain.pi"}).ExitCode, 0);
  ToolRun info = Run({"info", "plain.pi"});
  ASSERT_EQ(info.ExitCode, 0);
  for (const char* line :
       {"comment: \"\" (0 bytes)\n", "mode: 00h (palette in the file)\n", "aspect: 00h 00h\n",
        "extension: none\n", "size: 8 x 2\n", "   1: 10 F0 40\n", "   2: 00 00 00\n"}) {
    EXPECT_NE(info.Stdout.find(line), std::string::npos) << line << " in\n" << info.Stdout;
  }
}

// The decoder takes odd widths the encoder never writes; the PNG's last
// nibble of each row holds the odd pixel.
TEST_F(PitoolConvert, DecodesAnOddWidth) {
  // Written by hand, with no comment and no extension, so the header is exactly 18 bytes and ends
  // with width 9 and height 2.
  std::vector<std::uint8_t> file = {'P', 'i', 0x1A, 0x00, 0x00, 0x00, 0x00, 0x04, 'P',
                                    'C', '9', '8',  0x00, 0x00, 0x00, 0x09, 0x00, 0x02};
  // The values run from 0 to 235 and so fit a byte. Many have low bits, which makes the shown
  // palette differ from the stored one.
  for (int i = 0; i < 48; ++i) file.push_back(static_cast<std::uint8_t>(i * 5));
  // Opening pair 0 0, position 0, nine pairs (1 1 1 0 0 0 1): all 9 x 2 pixels.
  for (std::uint8_t byte : {0xA3, 0x88, 0x00, 0x00, 0x00}) file.push_back(byte);
  WriteFile(PathOf("odd.pi"), file);
  ToolRun run = Run({"decode", "odd.pi", "odd.png"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  PngImage back;
  ASSERT_TRUE(ReadPngImage(PathOf("odd.png"), back));
  EXPECT_EQ(back.Width, 9u);
  EXPECT_EQ(back.Height, 2u);
  // 9 x 2 gives 18 samples: whatever fills up a row to whole bytes in the PNG must not appear as a
  // pixel.
  EXPECT_EQ(back.Samples, std::vector<std::uint8_t>(18, 0));
  // The palette follows the 18 header bytes directly, so it lies at 18 to 65. Another header
  // length would move both bounds.
  EXPECT_EQ(back.Palette, Shown(std::vector<std::uint8_t>(file.begin() + 18, file.begin() + 66)));
}

// The PNG's palette holds the colours shown, and encode turns them back into
// the same palette bytes: a picture whose palette has no low bits (as every
// picture encode writes) comes back as the same file, and one with low bits
// comes back showing the same colours.
TEST_F(PitoolConvert, DecodeThenEncodeGivesBackThePicture) {
  // This first file comes from encode itself, so its palette holds only bytes that encode chooses.
  ASSERT_TRUE(WritePngImage(PathOf("in.png"), IndexedImage(40, 6, RandomIndices(240, 16, 7), 16)));
  ASSERT_EQ(Run({"encode", "in.png", "first.pi"}).ExitCode, 0);
  std::vector<std::uint8_t> lowBits = {'P', 'i', 0x1A, 0x00, 0x00, 0x00, 0x00, 0x04, 'P',
                                       'C', '9', '8',  0x00, 0x00, 0x00, 0x08, 0x00, 0x01};
  // Multiples of 5 such as 5 or 10 are bytes encode would not store, which sets this file apart
  // from the first one.
  for (int i = 0; i < 48; ++i) lowBits.push_back(static_cast<std::uint8_t>(i * 5));
  for (std::uint8_t byte : {0xA3, 0x80, 0x00, 0x00, 0x00}) lowBits.push_back(byte);
  WriteFile(PathOf("low.pi"), lowBits);
  // Each stem goes from .pi to .png to -again.pi to -again.png. Comparing the two PNGs shows
  // whether the second encode lost anything visible.
  for (const char* name : {"first", "low"}) {
    SCOPED_TRACE(name);
    std::string stem = name;
    ASSERT_EQ(Run({"decode", stem + ".pi", stem + ".png"}).ExitCode, 0);
    ToolRun encode = Run({"encode", stem + ".png", stem + "-again.pi"});
    ASSERT_EQ(encode.ExitCode, 0) << encode.Stderr;
    ASSERT_EQ(Run({"decode", stem + "-again.pi", stem + "-again.png"}).ExitCode, 0);
    PngImage shown, again;
    ASSERT_TRUE(ReadPngImage(PathOf(stem + ".png"), shown));
    ASSERT_TRUE(ReadPngImage(PathOf(stem + "-again.png"), again));
    EXPECT_EQ(again.Palette, shown.Palette);
    EXPECT_EQ(again.Samples, shown.Samples);
  }
  // Stricter than the loop: with the same pixels and the same palette bytes, encode has to give
  // the same file byte for byte.
  EXPECT_EQ(FileBytes(PathOf("first-again.pi")), FileBytes(PathOf("first.pi")));
  EXPECT_NE(FileBytes(PathOf("low-again.pi")), lowBits) << "its low bits are gone";
}

}  // namespace
