// Where the 640x400 screen lies in the window: a whole scale factor,
// centred with black bars around it, and the way back from a window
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
// The screen in an output of that size: scaled by the largest whole factor
// that fits and centred; an output smaller than the screen gets the screen
// shrunk to fit, keeping its proportions.
ScreenBox FitScreen(int outputWidth, int outputHeight, bool aspect);
// The screen pixel under an output position, kept within 0..639 x 0..399.
ScreenPoint ScreenPointAt(const ScreenBox& box, int outputX, int outputY);
// The output position at the middle of a screen pixel's area, so that
// ScreenPointAt leads back to the same pixel.
ScreenPoint OutputPointOf(const ScreenBox& box, ScreenPoint screen);
