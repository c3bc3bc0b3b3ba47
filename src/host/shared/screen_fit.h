// Where the 640x400 screen lies in the window: as large as fits, keeping its
// proportions (or only whole scale factors), centred with black bars around
// it; the sharp first step of the scaling; and the way back from a window
// position to a screen pixel.
#pragma once

struct ScreenBox {
  int X = 0, Y = 0;            // top-left corner in window pixels
  int Width = 640, Height = 400;
};

struct ScreenPoint {
  int X = 0, Y = 0;
};

// The screen's height on the display: 400 lines, or 480 with the 4:3 aspect.
int ShownHeight(bool aspect);
// The largest whole factor at which the screen fits the area, at least 1.
int LargestScale(int areaWidth, int areaHeight, bool aspect);
// The screen in an output of that size, centred: the largest box of the
// screen's proportions (640:400, or 640:480 with the aspect) that fits; with
// `whole`, scaled by the largest whole factor that fits instead. An output
// smaller than the screen gets it shrunk to fit either way.
ScreenBox FitScreen(int outputWidth, int outputHeight, bool aspect, bool whole);
// The size a window opens at when no scale is asked for: the screen as large
// as fits about 85% of the desktop's usable area (by whole factors only with
// `whole`), but never smaller than the screen itself where that fits the
// usable area. Only Width and Height are set.
ScreenBox OpeningWindowSize(int usableWidth, int usableHeight, bool aspect, bool whole);

// The screen is scaled in two steps so that pixels stay sharp and lines even:
// each pixel repeated by the largest whole factors, across and down, that fit
// in the box, then one smooth (linear) step to the box's size, needed only
// when the first step does not already reach it.
struct ScaleSteps {
  int Width = 640, Height = 400;  // the size after the first step
  bool Smooth = false;            // a second step is needed
};
ScaleSteps StepsTo(const ScreenBox& box);
// The screen pixel under an output position, kept within 0..639 x 0..399.
ScreenPoint ScreenPointAt(const ScreenBox& box, int outputX, int outputY);
// The output position at the middle of a screen pixel's area, so that
// ScreenPointAt leads back to the same pixel.
ScreenPoint OutputPointOf(const ScreenBox& box, ScreenPoint screen);
