/*
 * Computes fractal pictures pixel by pixel or by plotting points and branches, each on a new
 * canvas with its own palette. The Mandelbrot, Julia and Sierpinski pictures share a ramp palette
 * and EscapeColour, which returns 1 to 15, so that colour 0 stays free for the points outside the
 * pattern or inside the set. The fern and the tree paint a dithered background first and draw over
 * it. Nothing depends on outside state, so the same size gives the same picture.
 */
#include <cmath>
#include <complex>
#include <cstdint>

#include "mkdemo/demo_art.h"

namespace {

// A palette of a dark-to-bright ramp over 15 entries with black at 0.
void SetRampPalette(Canvas& canvas, double hueStart, double hueSpan) {
  SetPaletteEntry(canvas, 0, 0, 0, 0);
  for (int i = 1; i < 16; ++i) {
    double t = (i - 1) / 14.0;
    double hue = hueStart + hueSpan * t;
    double r = 0.5 + 0.5 * std::cos(6.2832 * (hue + 0.0));
    // Hue is counted in whole turns (6.2832 is two pi), and the channels are about a third of a
    // turn apart.
    double g = 0.5 + 0.5 * std::cos(6.2832 * (hue + 0.33));
    double b = 0.5 + 0.5 * std::cos(6.2832 * (hue + 0.67));
    // Brightness climbs from 0.35 at entry 1 to 1 at entry 15, so a higher index is lighter apart
    // from the change of hue.
    double light = 0.35 + 0.65 * t;
    SetPaletteEntry(canvas, i, static_cast<int>(r * light * 255) & 0xF0, static_cast<int>(g * light * 255) & 0xF0,
                    static_cast<int>(b * light * 255) & 0xF0);
  }
}

// Colours 1..15 for an escape-time value, ordered-dithered between steps.
int EscapeColour(double value, int x, int y) {
  static const int ramp[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  return DitherRamp(value, x, y, ramp, 15);
}

}  // namespace

Canvas DrawMandelbrot(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetRampPalette(canvas, 0.55, 0.6);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::complex<double> c(-2.2 + 3.2 * x / width, -1.2 + 2.4 * y / height), z = 0;
      int n = 0;
      while (n < 96 && std::norm(z) < 16.0) z = z * z + c, ++n;
      // Points that have not escaped by the last round keep colour 0 from MakeCanvas.
      if (n == 96) continue;
      // Takes the steps out of the count: half the log of the norm is log2 of |z|, so |z| = 4
      // gives n and |z| = 16 gives n - 1, which joins up with the neighbouring count. Escape at 4
      // or more keeps the inner logarithm at 2 or above.
      double smooth = n + 1 - std::log2(std::log2(std::norm(z)) / 2);
      // The ramp starts again when the square root passes a multiple of 3, at smooth values of 9,
      // 36 and 81.
      At(canvas, x, y) = static_cast<std::uint8_t>(EscapeColour(std::fmod(std::sqrt(smooth) / 3.0, 1.0), x, y));
    }
  return canvas;
}

namespace {

// The filled Julia set of c over x in -span..span, y in proportion.
Canvas JuliaSet(int width, int height, std::complex<double> c, double span, double hueStart, double hueSpan) {
  Canvas canvas = MakeCanvas(width, height);
  SetRampPalette(canvas, hueStart, hueSpan);
  // Keeps the scale equal on both axes: a span of 1.6 on 640x400 gives a half height of 1.0.
  double halfHeight = span * height / width;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::complex<double> z(-span + 2 * span * x / width, -halfHeight + 2 * halfHeight * y / height);
      int n = 0;
      while (n < 80 && std::norm(z) < 4.0) z = z * z + c, ++n;
      // The square root gives low counts more of the ramp: n = 20 of 80 already lands at 0.5.
      At(canvas, x, y) = static_cast<std::uint8_t>(n == 80 ? 0 : EscapeColour(std::sqrt(n / 80.0), x, y));
    }
  return canvas;
}

}  // namespace

Canvas DrawJulia(int width, int height) { return JuliaSet(width, height, {-0.79, 0.15}, 1.6, 0.05, 0.5); }

// A set that branches over the whole picture, so that every part of the
// view while panning (and the top-left part the thumbnail shows) has detail.
Canvas DrawWideJulia(int width, int height) { return JuliaSet(width, height, {-0.4, 0.6}, 1.25, 0.6, 0.55); }

// Pascal's triangle taken mod 2: row r, entry k is odd when k and r - k
// share no bit. The rows are laid out as an upright triangle on the screen.
Canvas DrawSierpinski(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetRampPalette(canvas, 0.3, 0.7);
  const int rows = 256;
  const double top = height * 0.04, triangleHeight = height * 0.92, cell = width * 0.9 / rows;
  for (int y = 0; y < height; ++y) {
    int r = static_cast<int>((y - top) * rows / triangleHeight);
    // The cast rounds towards zero, so lines just above the triangle would also come out as row 0
    // without the test against top.
    if (y < top || r >= rows) continue;
    double left = width / 2.0 - (r + 1) * cell / 2;
    for (int x = 0; x < width; ++x) {
      int k = static_cast<int>(std::floor((x - left) / cell));
      // In row 5, k = 1 passes (1 and 4 share no bit; the entry is 5) and k = 2 fails (2 and 3
      // share one; the entry is 10).
      if (k < 0 || k > r || (k & (r - k)) != 0) continue;
      double shade = 0.3 + 0.7 * (0.5 * x / width + 0.5 * r / rows);
      At(canvas, x, y) = static_cast<std::uint8_t>(EscapeColour(shade, x, y));
    }
  }
  return canvas;
}

Canvas DrawFern(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x102010, 0x103010, 0x204020, 0x205020, 0x306030, 0x307030, 0x408040, 0x409040,
                      0x50A050, 0x60B060, 0x70C070, 0x80D080, 0x90E090, 0xA0F0A0, 0xD0F0D0, 0xF0F0F0});
  const int ramp[] = {0, 1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) At(canvas, x, y) = static_cast<std::uint8_t>(DitherRamp(y / double(height), x, y, ramp, 2));
  std::uint32_t seed = 12345;
  double px = 0, py = 0;
  for (int i = 0; i < 400000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The high bits are used because the low bits of such a generator repeat after short cycles.
    // The maps below get 1, 85, 7 and 7 percent of the draws.
    int r = (seed >> 16) % 100;
    double nx, ny;
    if (r < 1) nx = 0, ny = 0.16 * py;
    else if (r < 86) nx = 0.85 * px + 0.04 * py, ny = -0.04 * px + 0.85 * py + 1.6;
    else if (r < 93) nx = 0.2 * px - 0.26 * py, ny = 0.23 * px + 0.22 * py + 1.6;
    else nx = -0.15 * px + 0.28 * py, ny = 0.26 * px + 0.24 * py + 0.44;
    // Both results must be ready before either coordinate changes, since each map reads the old px
    // and py.
    px = nx, py = ny;
    int x = static_cast<int>(width / 2 + px * height / 11.0);
    int y = static_cast<int>(height - py * height / 10.5);
    // Each hit lightens the pixel by one step, so dense parts shine brighter; stopping at 14 keeps
    // the index inside the palette.
    if (x >= 0 && y >= 0 && x < width && y < height && At(canvas, x, y) < 14) ++At(canvas, x, y);
  }
  return canvas;
}

namespace {

void Branch(Canvas& canvas, double x, double y, double angle, double length, int depth) {
  if (depth == 0) return;
  double x2 = x + std::cos(angle) * length, y2 = y - std::sin(angle) * length;
  // Depths above 6 are wood; from depth 6 down to 1 the colour runs from 9 to 14, so the tips get
  // the last one.
  int colour = depth > 6 ? 6 : 15 - depth;
  // The thickness comes from parallel lines one pixel apart: 6 at depth 12, 1 at depth 1.
  for (int w = 0; w < (depth + 1) / 2; ++w)
    DrawLine(canvas, static_cast<int>(x) + w, static_cast<int>(y), static_cast<int>(x2) + w, static_cast<int>(y2), colour);
  Branch(canvas, x2, y2, angle + 0.42, length * 0.74, depth - 1);
  Branch(canvas, x2, y2, angle - 0.33, length * 0.78, depth - 1);
}

}  // namespace

Canvas DrawFractalTree(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x203060, 0x304070, 0x405080, 0x506090, 0x6070A0, 0x302010, 0x503020, 0x704030,
                      0x306020, 0x408020, 0x50A030, 0x60B040, 0x80C050, 0xA0D060, 0xF0C0D0, 0xF0E0F0});
  const int sky[] = {0, 1, 2, 3, 4};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) At(canvas, x, y) = static_cast<std::uint8_t>(DitherRamp(y / double(height), x, y, sky, 5));
  FillRect(canvas, 0, height * 9 / 10, width, height / 10, 8);
  // The root lies a little below the top edge of the ground strip, so the trunk grows out of it.
  // Depth 12 makes 4095 segments, and each further level doubles that.
  Branch(canvas, width / 2.0, height * 0.92, 1.5708, height / 4.2, 12);
  return canvas;
}
