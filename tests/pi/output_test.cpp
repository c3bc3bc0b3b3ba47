// The picture output: plane conversion, direct pictures that wrap, doubled
// lines, stored pictures and the strips drawn back from the OffscreenStore.
#include <gtest/gtest.h>

#include "machine/machine.h"
#include "pi/decoder_fixture.h"
#include "pi/picture_output.h"
#include "pi/picture_output_planes.h"

namespace {

constexpr int Marker = 15;  // never a colour of the test pictures

int Pattern(int x, int y) { return ((x * 31 + y * 17) ^ (y >> 2) ^ (x >> 3)) % 15; }

int Shown(int x, int y) { return PagePixel(Machine().DrawPage, x, y); }

// Bit `bit` of pixel i's colour in a plane row, the naive way.
int RowBit(const std::uint8_t* row, int i) { return (row[i / 8] >> (7 - i % 8)) & 1; }

TEST(OutputPlanes, EightPixelsAtATimeAndTheLastFew) {
  for (std::uint32_t count : {1u, 7u, 8u, 9u, 12u, 15u, 16u, 17u, 640u, 1280u}) {
    std::vector<std::uint8_t> pixels(count);
    for (std::uint32_t i = 0; i < count; ++i) pixels[i] = static_cast<std::uint8_t>(((i * 5 + i / 3) % 16) * 16);
    std::uint32_t rowBytes = (count + 7) / 8;
    std::vector<std::uint8_t> rows(4 * rowBytes + 1, 0xEE), blocks(4 * rowBytes + 1, 0xEE);
    PixelsToPlaneRows(pixels.data(), count, rows.data(), rowBytes);
    PixelsToBlocks(pixels.data(), count, blocks.data());
    for (std::uint32_t i = 0; i < 8 * rowBytes; ++i) {
      int colour = i < count ? pixels[i] >> 4 : 0;  // past the line: 0 bits
      for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(RowBit(rows.data() + k * rowBytes, i), (colour >> k) & 1) << count << " pixel " << i;
        ASSERT_EQ((blocks[4 * (i / 8) + k] >> (7 - i % 8)) & 1, (colour >> k) & 1) << count << " pixel " << i;
      }
    }
    EXPECT_EQ(rows.back(), 0xEE);
    EXPECT_EQ(blocks.back(), 0xEE);
    std::vector<std::uint8_t> gathered(4 * rowBytes);
    BlocksToPlaneRows(blocks.data(), rowBytes, gathered.data(), rowBytes);
    EXPECT_TRUE(std::equal(gathered.begin(), gathered.end(), rows.begin())) << count;
  }
}

class Output : public DecoderTest {
 protected:
  // Loads a spelled picture of Pattern; keeps the expected colours.
  std::int16_t LoadPattern(std::uint16_t width, std::uint16_t height, std::int16_t x, std::int16_t y,
                           std::uint16_t paragraphs = 40000, PiTestHeader header = {}) {
    std::string path = WriteFile("pattern.pi", SpelledPicture(width, height, Pattern, Expected, header));
    FillPage(Marker);
    return Load(path, x, y, 100, header.Aspect[0] == 2 ? LoadSetScreenMode : 0, paragraphs);
  }
  std::vector<std::uint8_t> Expected;
};

TEST_F(Output, DirectPicturesWrapOncePerGroup) {
  // 100 lines at 360: lines 0-39 on 360-399, line 40 starts a group on line 0.
  ASSERT_EQ(LoadPattern(24, 100, 0, 360), 0);
  for (int n = 0; n < 100; ++n)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(Shown(x, (360 + n) % 400), Pattern(x, n)) << n;
  EXPECT_EQ(Shown(0, 60), Marker);
  EXPECT_EQ(CodecArea(Segment).LoadState & LoadWrapped, LoadWrapped);
  EXPECT_EQ(+CodecArea(Segment).ScreenLine, 60);

  // At 398 the first group covers 398-401; the next starts on line 2.
  ASSERT_EQ(LoadPattern(24, 12, 0, 398), 0);
  for (int x = 0; x < 24; ++x) {
    ASSERT_EQ(Shown(x, 398), Pattern(x, 0));
    ASSERT_EQ(Shown(x, 399), Pattern(x, 1));
    ASSERT_EQ(Shown(x, 0), Marker);
    ASSERT_EQ(Shown(x, 1), Marker);
    for (int n = 4; n < 12; ++n) ASSERT_EQ(Shown(x, n - 2), Pattern(x, n)) << n;
  }
  EXPECT_EQ(Shown(0, 10), Marker);
}

TEST_F(Output, DoubledLines) {
  PiTestHeader header;
  header.Aspect[0] = 2;
  header.Aspect[1] = 1;
  ASSERT_EQ(LoadPattern(16, 210, 0, 0, 40000, header), 0);
  // 210 lines take 420 screen lines: the group that begins on line 400
  // wraps, and lines 200-209 cover what lines 0-9 drew.
  for (int n = 10; n < 210; ++n) {
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(Shown(x, (2 * n) % 400), Pattern(x, n)) << n;
      ASSERT_EQ(Shown(x, (2 * n + 1) % 400), Pattern(x, n)) << n;
    }
  }
  EXPECT_EQ(Shown(16, 0), Marker);
}

TEST_F(Output, WidePictureDrawnDirectlyShowsItsLeft640Pixels) {
  ASSERT_EQ(LoadPattern(1000, 40, 0, 0, 4096), 0);
  ASSERT_EQ(CodecArea(Segment).LoadState & LoadStored, 0);
  for (int n = 0; n < 40; ++n)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(Shown(x, n), Pattern(x, n)) << x << "," << n;
  const std::uint8_t* request = CodecArea(Segment).PutRequest;
  EXPECT_EQ(request[10] | request[11] << 8, 639);
  // Copies from two lines up read the history lines, which the plane rows
  // of such a line must leave alone.
  PiTestHeader header;
  header.Width = 1000;
  header.Height = 40;
  ASSERT_EQ(Load(WriteFile("pairs.pi", PairPicture(header, 3, 5)), 0, 0, 100, 0, 4096), 0);
  for (int n = 0; n < 40; ++n)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(Shown(x, n), x % 2 ? 5 : 3) << x << "," << n;
}

TEST_F(Output, PicturesCloseToTheRightEdge) {
  // The put rectangle runs past the screen; what lies on it is drawn.
  ASSERT_EQ(LoadPattern(40, 8, 620, 0), 0);
  for (int n = 0; n < 8; ++n)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(Shown(620 + x, n), Pattern(x, n));
  const std::uint8_t* request = CodecArea(Segment).PutRequest;
  EXPECT_EQ(request[4] | request[5] << 8, GraphicsPutToken());
  EXPECT_EQ(request[6] | request[7] << 8, 620);
  EXPECT_EQ(request[10] | request[11] << 8, 659);
}

TEST_F(Output, StoredPictureShowsWhatComesBeforeTheWrap) {
  ASSERT_EQ(LoadPattern(1120, 750, 0, 0), 0);
  ASSERT_NE(CodecArea(Segment).LoadState & LoadStored, 0);
  for (int n = 0; n < 400; ++n)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(Shown(x, n), Pattern(x, n)) << x << "," << n;

  // The strips from the store: a row strip at a line that is not a multiple
  // of 4, and the last columns.
  struct Row {
    std::uint16_t Column, Line, ScreenY;
  };
  for (Row r : {Row{30, 0, 0}, Row{3, 5, 100}, Row{0, 734, 384}, Row{17, 401, 7}}) {
    DrawRowStrip(r.Column, r.Line, 0, r.ScreenY);
    for (int i = 0; i < 16; ++i)
      for (int x = 0; x < 640; ++x) {
        int px = 16 * r.Column + x;
        ASSERT_EQ(Shown(x, r.ScreenY + i), px < 1120 ? Pattern(px, r.Line + i) : 0) << px << "," << r.Line + i;
      }
  }
  struct Column {
    std::uint16_t Column, Line, ScreenX;
  };
  for (Column c : {Column{69, 350, 624}, Column{39, 7, 0}, Column{50, 0, 320}}) {
    DrawColumnStrip(c.Column, c.Line, c.ScreenX, 0);
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 16; ++x) {
        int n = c.Line + y;
        ASSERT_EQ(Shown(c.ScreenX + x, y), n < 750 ? Pattern(16 * c.Column + x, n) : 0) << x << "," << n;
      }
  }
}

TEST_F(Output, TheStoreLayout) {
  // At X = 5 a line of 1117 pixels takes 140 blocks, but a group takes
  // 16 x ceil(1122 / 8) = 16 x 141 bytes.
  ASSERT_EQ(LoadPattern(1117, 10, 5, 0), 0);
  const CodecWorkArea& area = CodecArea(Segment);
  ASSERT_NE(area.LoadState & LoadStored, 0);
  EXPECT_EQ(+area.StoreWidth, 1122);
  EXPECT_EQ(+area.StoreNext, Segment + 4096 + 3 * 141);
  for (int n = 0; n < 10; ++n) {
    const std::uint8_t* line = Memory.data() + 65536 + 16 * 141 * (n / 4) + 4 * 140 * (n % 4);
    for (int x = 0; x < 1120; ++x) {
      int colour = x < 1117 ? Pattern(x, n) : 0;
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ((line[4 * (x / 8) + k] >> (7 - x % 8)) & 1, (colour >> k) & 1) << x << "," << n;
    }
  }
}

TEST_F(Output, StripsPastThePicturesEdgesShowColour0) {
  // A tall narrow picture: a row strip beyond its right edge.
  ASSERT_EQ(LoadPattern(320, 800, 0, 0), 0);
  DrawRowStrip(0, 790, 0, 40);
  for (int i = 0; i < 16; ++i)
    for (int x = 0; x < 640; ++x) {
      int n = 790 + i;
      ASSERT_EQ(Shown(x, 40 + i), x < 320 && n < 800 ? Pattern(x, n) : 0) << x << "," << n;
    }
  // A wide short picture: a column strip beyond its bottom and right edges.
  ASSERT_EQ(LoadPattern(1276, 200, 0, 0), 0);
  DrawColumnStrip(79, 0, 624, 0);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 16; ++x) {
      int px = 1264 + x;
      ASSERT_EQ(Shown(624 + x, y), y < 200 && px < 1276 ? Pattern(px, y) : 0) << px << "," << y;
    }
  DrawColumnStrip(80, 0, 0, 0);
  for (int y = 0; y < 400; ++y) ASSERT_EQ(Shown(15, y), 0);
}

TEST_F(Output, StripsAfterADirectLoadShowColour0) {
  ASSERT_EQ(LoadPattern(64, 64, 0, 0), 0);
  ASSERT_EQ(CodecArea(Segment).LoadState & LoadStored, 0);
  DrawRowStrip(0, 0, 0, 0);
  DrawColumnStrip(0, 0, 624, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(Shown(x, y), 0);
  for (int y = 0; y < 400; ++y)
    for (int x = 624; x < 640; ++x) ASSERT_EQ(Shown(x, y), 0);
  EXPECT_EQ(Shown(0, 16), Pattern(0, 16));
}

}  // namespace
