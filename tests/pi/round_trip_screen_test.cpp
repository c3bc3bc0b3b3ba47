// Areas of the drawing page through PiSave and back through PiLoad.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/machine.h"
#include "pi/encoder_fixture.h"
#include "pi/pi_decoder.h"
#include "pi/pi_encoder.h"

namespace {

using ScreenRoundTrip = EncoderTest;

// Without this, pixels left from DrawOnPage would pass for loaded ones even if PiLoad drew
// nothing.
void ClearDrawPage() {
  for (auto& plane : Machine().Pages[Machine().DrawPage].Planes) std::memset(plane, 0, sizeof plane);
}

// Every pixel of the area on the drawing page, lines past 399 from the top.
void ExpectOnPage(const Picture& picture, int x, int y) {
  int page = Machine().DrawPage, wrong = 0;
  for (int row = 0; row < picture.Height; ++row) {
    for (int column = 0; column < picture.Width; ++column) {
      int shown = PagePixel(page, x + column, (y + row) % ScreenHeight);
      // ++wrong runs for each differing pixel, but only the first five are printed; a full page
      // could otherwise give 256,000 messages.
      if (shown != picture.At(column, row) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel " << column << "," << row << " shows " << shown;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(ScreenRoundTrip, FullPages) {
  const Picture pages[] = {NoisePicture(640, 400, 1), FlatPicture(640, 400, 12), StripesPicture(640, 400, 5),
                           DitheredGradient(640, 400), NoisePicture(640, 400, 2, 3)};
  const PaletteBytes palette = TestPalette(8);
  for (int drawPage = 0; drawPage < 2; ++drawPage) {
    // Clearing and checking both follow the machine's DrawPage, so the page is selected before
    // anything is drawn.
    GraphicsSelectDrawPage(static_cast<std::uint8_t>(drawPage));
    for (const Picture& picture : pages) {
      DrawOnPage(picture, 0, 0);
      std::string path = PathOf("page.pi");
      ASSERT_EQ(PiSave(path, Segment, Paragraphs, 0, 0, 640, 400, 0, palette.data(), "PXA INDEX"), 0);
      ClearDrawPage();
      ASSERT_EQ(PiLoad(path, Segment, Paragraphs, 0, 0, 100, 0), 0);
      ExpectOnPage(picture, 0, 0);
      EXPECT_EQ(0, std::memcmp(CodecArea(Segment).Palette, palette.data(), 48));
    }
  }
}

// Smaller areas come back at their place from the position record; areas
// that run past line 399 are read from the top of the screen.
TEST_F(ScreenRoundTrip, AreasAtTheirPosition) {
  struct Case {
    int X, Y, Width, Height;
  };
  const Case cases[] = {{0, 0, 8, 1},        {16, 8, 200, 100},  {632, 399, 8, 1}, {3, 5, 42, 7},
                        {100, 390, 300, 20}, {0, 300, 640, 400}, {13, 1, 626, 399}};
  unsigned seed = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " at " << c.X << "," << c.Y);
    ++seed;
    // The seeds run from 11 to 17, so the cases use 12, 13, 14, 15, 16, 1 and 2 colours.
    Picture picture = NoisePicture(c.Width, c.Height, seed, 1 + seed % 16);
    // Around the area the page is 0, so a save from the wrong place does not pick up noise from
    // the case before.
    ClearDrawPage();
    DrawOnPage(picture, c.X, c.Y);
    std::string path = PathOf("area.pi");
    ASSERT_EQ(PiSave(path, Segment, Paragraphs, static_cast<std::int16_t>(c.X),
                     static_cast<std::int16_t>(c.Y), static_cast<std::uint16_t>(c.Width),
                     static_cast<std::uint16_t>(c.Height), 0, TestPalette(seed).data(), ""),
              0);
    // Here the file itself is checked, its position and its pixels, without drawing it on the page
    // again.
    DecodedPicture decoded = Decode(path);
    ASSERT_EQ(decoded.Result, 0);
    EXPECT_EQ(decoded.X, c.X);
    EXPECT_EQ(decoded.Y, c.Y);
    EXPECT_EQ(decoded.Image.Pixels, picture.Pixels);
  }
}

}  // namespace
