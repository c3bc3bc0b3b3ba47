// Where the screen lies in the window, and window positions back to pixels.
#include <gtest/gtest.h>

#include <string>

#include "host/shared/screen_fit.h"

namespace {

TEST(WindowView, LargestScaleThatFits) {
  const struct {
    int Width, Height;
    bool Aspect;
    int Scale;
  } cases[] = {
      {1920, 1040, false, 2}, {1920, 1200, false, 3}, {2560, 1400, false, 3},
      {1920, 1040, true, 2},  {1920, 1439, true, 2},  {1920, 1440, true, 3},
      {640, 400, false, 1},   {639, 400, false, 1},   {800, 300, false, 1},
      {1280, 799, false, 1},  {1280, 800, false, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LargestScale(c.Width, c.Height, c.Aspect), c.Scale)
        << c.Width << "x" << c.Height << (c.Aspect ? " aspect" : "");
  }
}

// The first window fills about 85% of the usable area, smoothed where no
// whole factor reaches it; never below the screen's own size where that fits.
TEST(WindowView, TheFirstWindowFitsMostOfTheDesktop) {
  const struct {
    int Width, Height;  // usable area
    bool Aspect, Whole;
    int BoxWidth, BoxHeight;
  } cases[] = {
      {1366, 740, false, false, 1006, 629},   // a laptop: larger than 640x400, not a whole factor
      {1920, 1040, false, false, 1414, 884},
      {2560, 1400, false, false, 1904, 1190},
      {1366, 740, true, false, 838, 629},     // 4:3
      {1920, 1040, false, true, 1280, 800},   // whole factors only
      {1366, 740, false, true, 640, 400},     // no whole factor reaches it: the screen's own size
      {700, 420, false, false, 640, 400},     // 85% is smaller than the screen, which fits
      {600, 380, false, false, 510, 318},     // a desktop smaller than the screen
  };
  for (const auto& c : cases) {
    ScreenBox box = OpeningWindowSize(c.Width, c.Height, c.Aspect, c.Whole);
    EXPECT_EQ(box.Width, c.BoxWidth) << c.Width << "x" << c.Height;
    EXPECT_EQ(box.Height, c.BoxHeight) << c.Width << "x" << c.Height;
  }
}

TEST(WindowView, ScreenIsScaledByWholeFactorsAndCentred) {
  const struct {
    int Width, Height;
    bool Aspect;
    ScreenBox Box;
  } cases[] = {
      {640, 400, false, {0, 0, 640, 400}},
      {1280, 800, false, {0, 0, 1280, 800}},
      {1000, 800, false, {180, 200, 640, 400}},   // too narrow for 2: bars all round
      {1920, 1080, false, {320, 140, 1280, 800}},  // wide: bars left and right
      {700, 1000, false, {30, 300, 640, 400}},     // tall: bars above and below
      {640, 480, true, {0, 0, 640, 480}},
      {1920, 1080, true, {320, 60, 1280, 960}},
      {1280, 900, true, {320, 210, 640, 480}},
      {320, 400, false, {0, 100, 320, 200}},        // smaller than the screen: shrunk to fit
      {640, 200, false, {160, 0, 320, 200}},
  };
  for (const auto& c : cases) {
    ScreenBox box = FitScreen(c.Width, c.Height, c.Aspect, true);
    EXPECT_EQ(box.X, c.Box.X) << c.Width << "x" << c.Height;
    EXPECT_EQ(box.Y, c.Box.Y) << c.Width << "x" << c.Height;
    EXPECT_EQ(box.Width, c.Box.Width) << c.Width << "x" << c.Height;
    EXPECT_EQ(box.Height, c.Box.Height) << c.Width << "x" << c.Height;
  }
}

// Without whole factors the screen fills the output's height or width,
// keeping its proportions; then the sharp step repeats pixels by the whole
// factors that fit in that box, and a smooth step covers the rest.
TEST(WindowView, ScreenFillsTheOutputInASharpAndASmoothStep) {
  const struct {
    int Width, Height;
    bool Aspect;
    ScreenBox Box;
    ScaleSteps Steps;
  } cases[] = {
      {640, 400, false, {0, 0, 640, 400}, {640, 400, false}},
      {1280, 800, false, {0, 0, 1280, 800}, {1280, 800, false}},      // whole: one sharp step
      {1920, 1080, false, {96, 0, 1728, 1080}, {1280, 800, true}},    // fills the height
      {2560, 1440, false, {128, 0, 2304, 1440}, {1920, 1200, true}},
      {1000, 800, false, {0, 87, 1000, 625}, {640, 400, true}},       // fills the width
      {1920, 1200, false, {0, 0, 1920, 1200}, {1920, 1200, false}},
      {640, 480, true, {0, 0, 640, 480}, {640, 400, true}},           // 4:3: even lines, then 1.2
      {1920, 1080, true, {240, 0, 1440, 1080}, {1280, 800, true}},
      {1280, 960, true, {0, 0, 1280, 960}, {1280, 800, true}},
      {320, 400, false, {0, 100, 320, 200}, {640, 400, true}},        // smaller: shrunk smoothly
  };
  for (const auto& c : cases) {
    ScreenBox box = FitScreen(c.Width, c.Height, c.Aspect, false);
    ScaleSteps steps = StepsTo(box);
    std::string what = std::to_string(c.Width) + "x" + std::to_string(c.Height) + (c.Aspect ? " aspect" : "");
    EXPECT_EQ(box.X, c.Box.X) << what;
    EXPECT_EQ(box.Y, c.Box.Y) << what;
    EXPECT_EQ(box.Width, c.Box.Width) << what;
    EXPECT_EQ(box.Height, c.Box.Height) << what;
    EXPECT_EQ(steps.Width, c.Steps.Width) << what;
    EXPECT_EQ(steps.Height, c.Steps.Height) << what;
    EXPECT_EQ(steps.Smooth, c.Steps.Smooth) << what;
  }
}

TEST(WindowView, WindowPositionsMapToScreenPixels) {
  const ScreenBox scale1 = {0, 0, 640, 400};
  const ScreenBox scale2Boxed = {320, 140, 1280, 800};
  const ScreenBox aspect1 = {0, 0, 640, 480};
  const struct {
    ScreenBox Box;
    int X, Y;
    ScreenPoint Point;
  } cases[] = {
      {scale1, 0, 0, {0, 0}},
      {scale1, 639, 399, {639, 399}},
      {scale1, 700, 500, {639, 399}},   // past the window's edge: held at the last pixel
      {scale1, -5, -5, {0, 0}},
      {scale2Boxed, 320, 140, {0, 0}},
      {scale2Boxed, 321, 141, {0, 0}},  // both output pixels of a screen pixel
      {scale2Boxed, 322, 142, {1, 1}},
      {scale2Boxed, 100, 100, {0, 0}},  // on the bar left of and above the screen
      {scale2Boxed, 1599, 939, {639, 399}},
      {scale2Boxed, 1900, 1000, {639, 399}},  // on the bar right of and below it
      {scale2Boxed, 960, 540, {320, 200}},
      {aspect1, 0, 479, {0, 399}},
      {aspect1, 0, 6, {0, 5}},          // 1.2 lines a line: line 5 covers 6..7
      {aspect1, 0, 5, {0, 4}},
      {aspect1, 0, 240, {0, 200}},
  };
  for (const auto& c : cases) {
    ScreenPoint point = ScreenPointAt(c.Box, c.X, c.Y);
    EXPECT_EQ(point.X, c.Point.X) << "at " << c.X << "," << c.Y;
    EXPECT_EQ(point.Y, c.Point.Y) << "at " << c.X << "," << c.Y;
  }
}

TEST(WindowView, PlacingTheCursorOnAPixelLeadsBackToThatPixel) {
  const ScreenBox boxes[] = {
      {0, 0, 640, 400}, {320, 140, 1280, 800}, {0, 0, 640, 480}, {7, 3, 1920, 1440}, {0, 0, 1920, 1200},
  };
  for (const ScreenBox& box : boxes) {
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 640; x += 7) {
        ScreenPoint output = OutputPointOf(box, {x, y});
        ScreenPoint back = ScreenPointAt(box, output.X, output.Y);
        ASSERT_EQ(back.X, x) << "box " << box.Width << "x" << box.Height << " y " << y;
        ASSERT_EQ(back.Y, y) << "box " << box.Width << "x" << box.Height << " x " << x;
      }
    }
  }
}

}  // namespace
