/*
 * Builds landscapes back to front: a dithered sky or glow first, then discs, ridges, water or
 * stars painted over it. Later layers simply overwrite earlier ones, so the order of the calls
 * decides what hides what. Ridge supplies the outline for FillRange and for the mountains. The
 * sine shapes and fixed seeds make each picture repeatable for a given size.
 */
#include <cmath>
#include <cstdint>

#include "mkdemo/demo_art.h"

namespace {

// A smooth pseudo-random ridge line from a few sine waves.
double Ridge(double x, double seed) {
  // The weights add up to 0.92, so the result stays within -0.92 to 0.92. The seed shifts each
  // wave by a different amount, which changes the outline and not just its position.
  return std::sin(x * 0.011 + seed) * 0.5 + std::sin(x * 0.027 + seed * 2.1) * 0.3 +
         std::sin(x * 0.071 + seed * 3.7) * 0.12;
}

void FillSky(Canvas& canvas, const int* ramp, int count, int horizon) {
  // With a horizon of 0 or less the loop never runs, so the division below cannot meet a zero.
  for (int y = 0; y < horizon && y < canvas.Height; ++y)
    for (int x = 0; x < canvas.Width; ++x)
      At(canvas, x, y) = static_cast<std::uint8_t>(DitherRamp(y / double(horizon), x, y, ramp, count));
}

void FillRange(Canvas& canvas, double base, double amplitude, double seed, int colour) {
  for (int x = 0; x < canvas.Width; ++x) {
    // x is rescaled to a width of 640 so the outline keeps its shape at any size. A height of 400
    // with base 0.62 and amplitude 0.08 puts the top between rows 218 and 277.
    int top = static_cast<int>(canvas.Height * (base - amplitude * Ridge(x * 640.0 / canvas.Width, seed)));
    FillRect(canvas, x, top, 1, canvas.Height - top, colour);
  }
}

}  // namespace

Canvas DrawSunsetLandscape(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x302060, 0x603070, 0xA04070, 0xE06050, 0xF09040, 0xF0C060, 0xF0F0A0, 0x402040,
                      0x301830, 0x201020, 0x100810, 0x403050, 0x605070, 0xF0E0C0, 0x000000, 0xF0F0F0});
  const int sky[] = {0, 1, 2, 3, 4, 5};
  FillSky(canvas, sky, 6, height * 3 / 4);
  FillCircle(canvas, width * 2 / 3, height * 58 / 100, height / 9, 6);
  // The ridges follow the sun so that they hide its lower part, and each one starts lower on
  // average than the last, leaving a strip of the one behind visible.
  FillRange(canvas, 0.62, 0.08, 1.0, 7);
  FillRange(canvas, 0.70, 0.06, 4.0, 8);
  FillRange(canvas, 0.80, 0.05, 7.0, 9);
  FillRange(canvas, 0.90, 0.03, 2.0, 10);
  return canvas;
}

Canvas DrawSeascape(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x4080D0, 0x60A0E0, 0x90C0F0, 0xC0E0F0, 0x0030A0, 0x0050B0, 0x1070C0, 0x3090D0,
                      0xF0F0F0, 0xE0D090, 0xC0A060, 0x806040, 0x204020, 0x306030, 0xF0F0A0, 0x001060});
  const int sky[] = {0, 1, 2, 3};
  int horizon = height / 2;
  FillSky(canvas, sky, 4, horizon);
  const int sea[] = {15, 4, 5, 6, 7};
  for (int y = horizon; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The sine can push the value slightly below 0 or above 1 near the edges of the sea;
      // DitherRamp clamps it.
      double wave = 0.08 * std::sin(x * 0.05 + y * 0.3) + (y - horizon) / double(height - horizon);
      At(canvas, x, y) = static_cast<std::uint8_t>(DitherRamp(wave, x, y, sea, 5));
    }
  // Five discs at 15, 32, 49, 66 and 83 percent of the width, with radii growing from 14 to 30 and
  // every second one 20 pixels lower.
  for (int i = 0; i < 5; ++i) FillCircle(canvas, width * (15 + 17 * i) / 100, height / 6 + (i % 2) * 20, 14 + 4 * i, 8);
  for (int x = 0; x < width; ++x) {
    int top = static_cast<int>(height * (0.86 - 0.03 * std::sin(x * 0.01)));
    FillRect(canvas, x, top, 1, height - top, 9);
  }
  FillCircle(canvas, width * 85 / 100, height / 8, height / 14, 14);
  return canvas;
}

Canvas DrawStarfield(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x000010, 0x000020, 0x101040, 0x202060, 0x303080, 0x6060A0, 0xA0A0D0, 0xF0F0F0,
                      0xF0E080, 0xF0A060, 0x80C0F0, 0x403070, 0x605090, 0x8070B0, 0x302050, 0x201030});
  // Ordered by brightness, not by index: 14 and 11 continue the night blues upwards.
  const int ramp[] = {0, 1, 2, 3, 14, 11};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A bell curve around a line through the centre that drops 0.3 pixels per column; the value
      // is 1 on the line and fades with vertical distance.
      double band = std::exp(-std::pow((y - height * 0.5 - (x - width / 2) * 0.3) / (height * 0.18), 2));
      At(canvas, x, y) = static_cast<std::uint8_t>(DitherRamp(band * 0.9, x, y, ramp, 6));
    }
  std::uint32_t seed = 777;
  // One star for every 180 pixels, so 640x400 gets 1422 and the density stays the same at other
  // sizes.
  for (int i = 0; i < width * height / 180; ++i) {
    seed = seed * 1664525u + 1013904223u;
    int x = (seed >> 8) % width;
    seed = seed * 1664525u + 1013904223u;
    int y = (seed >> 8) % height;
    // Uses bits 4 to 7, below the ones that gave y, so the kind does not follow directly from the
    // row.
    int kind = (seed >> 4) % 16;
    Plot(canvas, x, y, kind < 10 ? 6 : kind < 13 ? 7 : kind < 15 ? 10 : 8);
    if (kind == 15) FillCircle(canvas, x, y, 2, 7);
  }
  return canvas;
}

Canvas DrawAurora(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x000810, 0x001020, 0x002030, 0x104030, 0x208040, 0x30C060, 0x60F090, 0xA0F0C0,
                      0x6030A0, 0x9040C0, 0x101818, 0x202828, 0xF0F0F0, 0x000000, 0x183040, 0x80F0E0});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double curtain = std::sin(x * 0.015 + std::sin(x * 0.004) * 3.0) * height * 0.12 + height * 0.35;
      double d = (y - curtain) / (height * 0.22);
      // The glow is 1 on the curtain line from both sides, so no seam shows, but it fades faster
      // above: at d = -0.5 about 0.11 is left, at d = 0.5 about 0.33.
      double glow = d < 0 ? std::exp(-d * d * 9.0) : std::exp(-d * 2.2);
      const int ramp[] = {0, 1, 2, 3, 4, 5, 6, 7};
      int colour = DitherRamp(glow * (0.7 + 0.3 * std::sin(x * 0.09)), x, y, ramp, 8);
      At(canvas, x, y) = static_cast<std::uint8_t>(colour);
    }
  FillRange(canvas, 0.85, 0.06, 3.0, 10);
  FillRange(canvas, 0.93, 0.03, 5.0, 13);
  return canvas;
}

Canvas DrawMountainLake(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x5090E0, 0x70B0F0, 0xA0D0F0, 0xF0F0F0, 0x8090A0, 0x607080, 0x405060, 0x203040,
                      0x305020, 0x406030, 0x3070B0, 0x2060A0, 0x105090, 0x80B0E0, 0xC0D0E0, 0x102010});
  int shore = height * 6 / 10;
  const int sky[] = {0, 1, 2};
  FillSky(canvas, sky, 3, shore);
  for (int x = 0; x < width; ++x) {
    double peak = Ridge(x * 640.0 / width, 0.5);
    // Given the range of Ridge, the peaks lie between about 0.21 and 0.49 of the height, so the
    // unchecked writes below stay on the canvas.
    int top = static_cast<int>(shore - height * (0.25 + 0.15 * peak));
    for (int y = top; y < shore; ++y) {
      // The snow is height / 20 rows deep, give or take 6: 14 to 26 rows at a height of 400. Below
      // it, diagonal stripes of two colours form the rock.
      int colour = y < top + height / 20 + 6 * std::sin(x * 0.2) ? 3 : (x + y) % 7 < 3 ? 5 : 6;
      At(canvas, x, y) = static_cast<std::uint8_t>(colour);
    }
  }
  // Must come before the water, which overwrites whatever part of this ridge falls below the shore
  // and reflects the rest.
  FillRange(canvas, 0.60, 0.02, 9.0, 8);
  for (int y = shore; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Counts back from the shore, with a ripple of at most one row: with the shore at 240, row
      // 240 reads row 239 and row 250 reads row 228.
      int mirror = 2 * shore - y - 1 + static_cast<int>(2 * std::sin(y * 0.8));
      int source = mirror >= 0 ? At(canvas, x, mirror) : 0;
      // Gives each land or sky colour its water twin, for example snow 3 becomes 14 and the near
      // ridge 8 becomes 15.
      static const int Reflected[16] = {12, 12, 13, 14, 11, 11, 10, 10, 15, 15, 10, 11, 12, 13, 14, 15};
      At(canvas, x, y) = static_cast<std::uint8_t>(Reflected[source]);
    }
  return canvas;
}
