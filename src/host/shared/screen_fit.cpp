/*
 * Integer arithmetic that places the screen in a window and maps points both ways. FitScreen gives
 * a centred box, StepsTo splits the scaling to that box into a whole-factor step and a smooth one,
 * and ScreenPointAt and OutputPointOf convert positions through the same box. No state is kept, so
 * callers must pass the box the picture is drawn in.
 */
#include "host/shared/screen_fit.h"

#include <algorithm>

#include "machine/machine.h"

int ShownHeight(bool aspect) { return aspect ? 480 : ScreenHeight; }

int LargestScale(int areaWidth, int areaHeight, bool aspect) {
  int scale = std::min(areaWidth / ScreenWidth, areaHeight / ShownHeight(aspect));
  return std::max(scale, 1);
}

ScreenBox FitScreen(int outputWidth, int outputHeight, bool aspect, bool whole) {
  int height = ShownHeight(aspect);
  ScreenBox box;
  int scale = std::min(outputWidth / ScreenWidth, outputHeight / height);
  // Whole factors cannot shrink, so a scale of 0 falls through to the proportional fit.
  if (whole && scale >= 1) {
    box.Width = ScreenWidth * scale;
    box.Height = height * scale;
  } else if (outputWidth * height <= outputHeight * ScreenWidth) {
    // Width is the limit here: 1000x800 without the aspect compares 400000 with 512000 and gives
    // 1000x625.
    box.Width = std::max(outputWidth, 1);
    box.Height = std::max(outputWidth * height / ScreenWidth, 1);
  } else {
    box.Height = std::max(outputHeight, 1);
    box.Width = std::max(outputHeight * ScreenWidth / height, 1);
  }
  box.X = (outputWidth - box.Width) / 2;
  box.Y = (outputHeight - box.Height) / 2;
  return box;
}

ScreenBox OpeningWindowSize(int usableWidth, int usableHeight, bool aspect, bool whole) {
  constexpr int SharePercent = 85;
  ScreenBox box = FitScreen(usableWidth * SharePercent / 100, usableHeight * SharePercent / 100, aspect, whole);
  int height = ShownHeight(aspect);
  // A usable 700x450 becomes 595x382 at 85%, hence a 595x371 box, which is raised to 640x400.
  if (box.Width < ScreenWidth && usableWidth >= ScreenWidth && usableHeight >= height) {
    box.Width = ScreenWidth;
    box.Height = height;
  }
  box.X = box.Y = 0;
  return box;
}

ScaleSteps StepsTo(const ScreenBox& box) {
  ScaleSteps steps;
  // The axes have separate factors: a 1280x960 box gets 1280x800 and a smooth step.
  steps.Width = ScreenWidth * std::max(box.Width / ScreenWidth, 1);
  steps.Height = ScreenHeight * std::max(box.Height / ScreenHeight, 1);
  steps.Smooth = steps.Width != box.Width || steps.Height != box.Height;
  return steps;
}

ScreenPoint ScreenPointAt(const ScreenBox& box, int outputX, int outputY) {
  // Clamp into the box first so that the division never sees a negative value.
  long x = std::clamp(outputX - box.X, 0, box.Width - 1);
  long y = std::clamp(outputY - box.Y, 0, box.Height - 1);
  return {static_cast<int>(x * ScreenWidth / box.Width),
          static_cast<int>(y * ScreenHeight / box.Height)};
}

namespace {

// The output pixels of screen pixel n along one axis run from the first whole
// pixel at or after n * size / count to the one before that of n + 1; the
// middle of that run.
int MiddleOfSpan(int n, int size, int count) {
  // Both divisions round up: n = 1, size 1000, count 640 gives the run 2 to 3 and the middle 2,
  // which ScreenPointAt takes back to 1.
  long first = (static_cast<long>(n) * size + count - 1) / count;
  long next = (static_cast<long>(n + 1) * size + count - 1) / count;
  return static_cast<int>((first + next - 1) / 2);
}

}  // namespace

ScreenPoint OutputPointOf(const ScreenBox& box, ScreenPoint screen) {
  return {box.X + MiddleOfSpan(screen.X, box.Width, ScreenWidth),
          box.Y + MiddleOfSpan(screen.Y, box.Height, ScreenHeight)};
}
