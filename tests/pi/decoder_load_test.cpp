// PiLoad as the viewer calls it: refusals, the position, the palette and its
// brightness, the comment, the screen mode and the store-or-direct decision.
#include <gtest/gtest.h>

#include "machine/dos.h"
#include "machine/machine.h"
#include "pi/decoder_fixture.h"
#include "pi/pi_format.h"

namespace {

// Gives 0..14 and never 15, so a page filled with 15 beforehand shows which pixels the picture
// covered.
int Diagonal(int x, int y) { return (x + y) % 15; }

PiTestHeader Sized(std::uint16_t width, std::uint16_t height) {
  PiTestHeader header;
  header.Width = width;
  header.Height = height;
  for (int i = 0; i < 48; ++i) header.Palette[i] = static_cast<std::uint8_t>(0x10 * (i % 16));
  return header;
}

using DecoderLoad = DecoderTest;

// Each case plants marks in the page, the palette and the mode width, asks for everything PiLoad
// can change there, and checks that the marks survive the refusal.
TEST_F(DecoderLoad, RefusalsDrawNothingAndSendNoPalette) {
  struct Case {
    const char* What;
    std::vector<std::uint8_t> Bytes;  // empty: no file at all
    std::uint16_t Paragraphs;
    std::int16_t Result;
  };
  PiTestHeader planes8 = Sized(64, 8), narrow = Sized(7, 8), wide = Sized(1281, 8), empty = Sized(64, 0);
  planes8.Planes = 8;
  PiTestHeader longHeader = Sized(64, 8);
  // With 530 paragraphs ReadBuffer has 112 bytes, so a 200-byte extension alone is longer than it.
  longHeader.Extension.assign(200, 0x55);
  std::vector<std::uint8_t> good = PairPicture(Sized(64, 8), 3, 4);
  std::vector<std::uint8_t> notPi = good;
  notPi[0] = 'p';
  // Widths 7 and 1281 lie one outside the accepted range. Forty bytes cannot hold a header whose
  // palette alone takes 48. At 523 paragraphs, 523 x 16 = 8368 bytes, which is just where
  // ReadBuffer begins, so nothing is left for it.
  const Case cases[] = {
      {"no file", {}, 40000, DosFileNotFound},
      {"not Pi", notPi, 40000, PiNotPi},
      {"planes 8", PairPicture(planes8, 3, 4), 40000, PiNotSixteenColour},
      {"width 7", PairPicture(narrow, 3, 4), 40000, PiBadSize},
      {"width 1281", PairPicture(wide, 3, 4), 40000, PiBadSize},
      {"height 0", PairPicture(empty, 3, 4), 40000, PiBadSize},
      {"header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 40), 40000, PiHeaderTooLong},
      {"header longer than ReadBuffer", PairPicture(longHeader, 3, 4), 530, PiHeaderTooLong},
      {"no room for ReadBuffer", good, 523, PiHeaderTooLong},
  };
  for (const Case& c : cases) {
    FillPage(9);
    // Byte 16 of the flat palette. Sized puts 0 there, so a palette sent by mistake would
    // overwrite the 42h.
    Machine().Palette[5][1] = 0x42;
    Machine().ModeWidth = 1;
    std::string path = c.Bytes.empty() ? Folder + "/missing.pi" : WriteFile("refused.pi", c.Bytes);
    // The host's counters run on through all cases, so only their growth during this load is
    // compared. A missing file must balance too.
    int opens = Host.Opens, closes = Host.Closes;
    EXPECT_EQ(Load(path, 0, 0, 100, LoadSendPalette | LoadSetScreenMode, c.Paragraphs), c.Result) << c.What;
    EXPECT_EQ(Host.Opens - opens, Host.Closes - closes) << c.What;
    EXPECT_EQ(Machine().Palette[5][1], 0x42) << c.What;
    EXPECT_EQ(Machine().Palette[0][0], 0) << c.What;
    EXPECT_EQ(Machine().ModeWidth, 1) << c.What;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(PagePixel(Machine().DrawPage, x, y), 9) << c.What;
  }
}

// A coordinate of -1 means the file's recorded position, or 0 if it has no record. Each axis is
// decided separately: (20, -1) with a record of (100, 50) lands at (20, 50).
TEST_F(DecoderLoad, PositionFromTheCallerOrTheFile) {
  struct Case {
    bool Record;
    std::int16_t X, Y;
    int ExpectX, ExpectY;
  };
  const Case cases[] = {
      {true, -1, -1, 100, 50}, {false, -1, -1, 0, 0}, {true, 20, 30, 20, 30},
      {true, 20, -1, 20, 50},  {true, -1, 30, 100, 30},
  };
  for (const Case& c : cases) {
    PiTestHeader header = Sized(16, 8);
    if (c.Record) header.Extension = PiTestPositionRecord(100, 50);
    std::vector<std::uint8_t> expected;
    std::string path = WriteFile("placed.pi", SpelledPicture(16, 8, Diagonal, expected, header));
    FillPage(15);
    ASSERT_EQ(Load(path, c.X, c.Y), 0);
    // The unary plus hands the macro a promoted copy instead of a reference to the work area's
    // field.
    EXPECT_EQ(+CodecArea(Segment).X, c.ExpectX);
    EXPECT_EQ(+CodecArea(Segment).Y, c.ExpectY);
    // Goes one pixel beyond the picture on each side, so a shifted or oversized picture shows up
    // as a changed 15 in the border.
    for (int y = -1; y <= 8; ++y) {
      for (int x = -1; x <= 16; ++x) {
        bool inside = x >= 0 && x < 16 && y >= 0 && y < 8;
        int shown = PagePixel(Machine().DrawPage, c.ExpectX + x, c.ExpectY + y);
        if (c.ExpectX + x < 0 || c.ExpectY + y < 0) continue;
        ASSERT_EQ(shown, inside ? Diagonal(x, y) : 15) << x << "," << y << " placed at " << c.ExpectX;
      }
    }
  }
}

TEST_F(DecoderLoad, PaletteSentAtBrightness) {
  PiTestHeader header = Sized(16, 4);
  header.Palette.fill(0xF0);
  // Byte 3 is the first component of entry 1. Being the only different byte, it also shows that
  // the order of the bytes is kept.
  header.Palette[3] = 0x70;
  std::string path = WriteFile("palette.pi", PairPicture(header, 1, 2));
  struct Case {
    std::uint8_t Brightness, Options;
    std::uint8_t Full, Seven;  // what F0h and 70h are sent as
  };
  // A component is sent as value x brightness / 100, rounded down: at 33, F0h is 240 and gives
  // 79.2, sent as 79, and 70h is 112 and gives 36.96, sent as 36.
  const Case cases[] = {
      {100, LoadSendPalette, 0xF0, 0x70}, {50, LoadSendPalette, 0x78, 0x38}, {0, LoadSendPalette, 0, 0},
      {33, LoadSendPalette, 79, 36},      {200, LoadSendPalette, 0xF0, 0x70},  // above 100 is 100
      {100, 0, 0x11, 0x11},                                                   // no palette sent
  };
  for (const Case& c : cases) {
    // None of the brightness cases yields 11h, so a byte still holding it was not sent.
    for (auto& entry : Machine().Palette) entry[0] = entry[1] = entry[2] = 0x11;
    ASSERT_EQ(Load(path, 0, 0, c.Brightness, c.Options), 0);
    std::vector<std::uint8_t> sent = MachinePalette();
    for (int i = 0; i < 48; ++i) ASSERT_EQ(sent[i], i == 3 ? c.Seven : c.Full) << int(c.Brightness) << " byte " << i;
  }
  // The last load's palette again, at a new brightness.
  PiSetBrightness(50);
  // The last load sent no palette and left 11h in the machine, so 78h can only come from the
  // palette kept from loading.
  EXPECT_EQ(MachinePalette()[0], 0x78);
  EXPECT_EQ(MachinePalette()[3], 0x38);
  EXPECT_EQ(+CodecArea(Segment).Brightness, 50);
  // Returning to F0h shows that scaling starts from the file's values, not from the 78h sent
  // before. The brightness is stored as the limited 100.
  PiSetBrightness(255);
  EXPECT_EQ(MachinePalette()[0], 0xF0);
  EXPECT_EQ(+CodecArea(Segment).Brightness, 100);
}

TEST_F(DecoderLoad, TheDefaultPaletteWithModeBit7) {
  PiTestHeader header = Sized(16, 4);
  header.Mode = 0x80;
  ASSERT_EQ(Load(WriteFile("default.pi", PairPicture(header, 9, 10)), 0, 0, 100, LoadSendPalette), 0);
  EXPECT_EQ(MachinePalette(), std::vector<std::uint8_t>(DefaultPalette, DefaultPalette + 48));
  // Correct pixels show that the code stream was found behind this header. Width 16 is even, so
  // even columns hold the first colour and odd columns the second on every line.
  EXPECT_EQ(PagePixel(Machine().DrawPage, 0, 0), 9);
  EXPECT_EQ(PagePixel(Machine().DrawPage, 1, 3), 10);
}

TEST_F(DecoderLoad, CommentPrintedOnRequest) {
  PiTestHeader header = Sized(16, 4);
  header.Comment = "A picture";
  header.Filler = "not printed";
  std::string path = WriteFile("comment.pi", PairPicture(header, 1, 2));
  ASSERT_EQ(Load(path), 0);
  EXPECT_EQ(Host.Stdout, "");
  ASSERT_EQ(Load(path, 0, 0, 100, LoadPrintComment), 0);
  EXPECT_EQ(Host.Stdout, "A picture");

  // A 00h in the comment: printed, the scan for the Filler's 00h starts after
  // the 1Ah; not printed, it stops at the comment's 00h.
  header.Comment = std::string("x\0y", 3);
  path = WriteFile("zero.pi", PairPicture(header, 1, 2));
  Host.Stdout.clear();
  EXPECT_EQ(Load(path, 0, 0, 100, LoadPrintComment), 0);
  ASSERT_FALSE(Host.Stdout.empty());
  EXPECT_EQ(Host.Stdout.front(), 'x');
  EXPECT_EQ(Host.Stdout.back(), 'y');
  // Fields are now read from just behind the comment's 00h: y becomes the mode, 1Ah and n the
  // aspect, and o the number of planes. That is 6Fh instead of 4, hence this refusal.
  EXPECT_EQ(Load(path), PiNotSixteenColour);
}

TEST_F(DecoderLoad, ScreenModeAndDoubledLines) {
  struct Case {
    std::uint8_t Aspect0, Aspect1, Options;
    bool Doubled;
  };
  // Doubling needs both the 2:1 aspect and the request to set the screen mode; either one alone
  // leaves single lines.
  const Case cases[] = {
      {2, 1, LoadSetScreenMode, true},
      {1, 2, LoadSetScreenMode, false},
      {2, 0, LoadSetScreenMode, false},
      {2, 1, 0, false},
  };
  for (const Case& c : cases) {
    // Nine lines leave a last group of one line, so doubling is also tried on an incomplete group.
    PiTestHeader header = Sized(16, 9);
    header.Aspect[0] = c.Aspect0;
    header.Aspect[1] = c.Aspect1;
    std::vector<std::uint8_t> expected;
    std::string path = WriteFile("aspect.pi", SpelledPicture(16, 9, Diagonal, expected, header));
    FillPage(15);
    Machine().ModeWidth = Machine().ModeHeight = 1;
    ASSERT_EQ(Load(path, 0, 0, 100, c.Options), 0);
    bool modeSet = (c.Options & LoadSetScreenMode) != 0;
    EXPECT_EQ(Machine().ModeWidth, modeSet ? 640 : 1);
    EXPECT_EQ(Machine().ModeHeight, modeSet ? 400 : 1);
    for (int n = 0; n < 9; ++n) {
      for (int x = 0; x < 16; ++x) {
        if (c.Doubled) {
          ASSERT_EQ(PagePixel(Machine().DrawPage, x, 2 * n), Diagonal(x, n)) << n;
          ASSERT_EQ(PagePixel(Machine().DrawPage, x, 2 * n + 1), Diagonal(x, n)) << n;
        } else {
          ASSERT_EQ(PagePixel(Machine().DrawPage, x, n), Diagonal(x, n)) << n;
        }
      }
    }
    EXPECT_EQ(PagePixel(Machine().DrawPage, 0, c.Doubled ? 18 : 9), 15);
  }
}

TEST_F(DecoderLoad, StoreOrDirect) {
  struct Case {
    std::uint16_t Width, Height;
    std::int16_t X;
    std::uint32_t Paragraphs;
    bool Stored;
  };
  // The store begins after the first 4096 paragraphs and takes StoreWidth / 8 paragraphs for every
  // four lines begun. 640 x 400 needs 80 x 100 = 8000; 8 x 401 needs 1 x 101; 1120 x 750 needs 140
  // x 188 = 26320. One paragraph less means drawing directly, as does a picture that fits the
  // screen, however much room there is.
  const Case cases[] = {
      {640, 400, 0, 4096 + 8000, true},
      {640, 400, 0, 4096 + 7999, false},
      {639, 400, 0, 40000, false},   // fits the screen
      {632, 400, 8, 40000, false},   // StoreWidth 632
      {636, 400, 4, 4096 + 8000, true},  // StoreWidth 640
      {8, 401, 0, 4096 + 101, true},
      {8, 401, 0, 4096 + 100, false},
      {1120, 750, 0, 4096 + 26320, true},
      {1120, 750, 0, 4096 + 26319, false},
      {1088, 1056, 0, 40000, true},   // 136 x 264 = 35904 paragraphs, all there is
      {1088, 1057, 0, 40000, false},
      {1120, 750, 0, 4096, false},
      {1120, 750, 0, 2000, false},
  };
  for (const Case& c : cases) {
    // A fresh buffer of exactly this size also overwrites the LoadState left by the previous case.
    MapWork(c.Paragraphs);
    std::string path = WriteFile("size.pi", PairPicture(Sized(c.Width, c.Height), 5, 6));
    ASSERT_EQ(Load(path, c.X, 0, 100, 0, static_cast<std::uint16_t>(c.Paragraphs)), 0) << c.Width << "x" << c.Height;
    EXPECT_EQ((CodecArea(Segment).LoadState & LoadStored) != 0, c.Stored)
        << c.Width << "x" << c.Height << " at " << c.Paragraphs;
    // Whichever way was taken, the load succeeds and the picture's first pixel reaches the page at
    // X.
    EXPECT_EQ(PagePixel(Machine().DrawPage, c.X, 0), 5);
  }
}

}  // namespace
