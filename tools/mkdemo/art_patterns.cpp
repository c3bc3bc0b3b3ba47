/*
 * Computes six abstract pictures, working out each pixel from a formula in its x and y. Every Draw
 * function makes a canvas, sets its palette, fills the pixels row by row and returns the canvas.
 * Three of them share the hue wheel: SetHuePalette loads sixteen hues in order, and HueColour
 * turns a number into an index into them, so HueColour makes sense only after SetHuePalette. The
 * others list their own colours and write indexes directly.
 */
#include <cmath>
#include <cstdint>

#include "mkdemo/demo_art.h"

namespace {

// Three cosines a third of a turn apart give red, green and blue, so entry 0 is at full red (0xF0
// at saturation 1). Saturation must stay within 0..1 to keep the channels in range; 0.9 holds them
// between 0.05 and 0.95.
void SetHuePalette(Canvas& canvas, double saturation) {
  for (int i = 0; i < 16; ++i) {
    double hue = i / 16.0;
    double r = 0.5 + 0.5 * saturation * std::cos(6.2832 * hue);
    double g = 0.5 + 0.5 * saturation * std::cos(6.2832 * (hue - 0.333));
    double b = 0.5 + 0.5 * saturation * std::cos(6.2832 * (hue - 0.667));
    SetPaletteEntry(canvas, i, static_cast<int>(r * 255) & 0xF0, static_cast<int>(g * 255) & 0xF0,
                    static_cast<int>(b * 255) & 0xF0);
  }
}

// The hue wheel value 0..1 as one of the 16 hue colours, dithered.
int HueColour(double value, int x, int y) {
  // Subtracting the floor wraps any value onto the wheel, negative ones too: -0.25 becomes 0.75,
  // position 12.
  double position = (value - std::floor(value)) * 16.0;
  // The mask catches a tiny negative value, whose wrapped fraction can round to 1.0 and give
  // position 16.
  int low = static_cast<int>(position) & 15;
  // The fraction decides how many pixels take the next hue. A value of 0.53 gives position 8.48,
  // so pixels with a threshold below 7.18 get 9 and the rest 8. Hue 15 blends into 0, which closes
  // the wheel.
  return (position - std::floor(position)) * 16.0 > BayerThreshold(x, y) + 0.5 ? (low + 1) & 15 : low;
}

}  // namespace

Canvas DrawPlasma(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetHuePalette(canvas, 1.0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double u = x / 64.0, v = y / 64.0;
      // The sum lies in -4..4, so value / 4 + 0.5 spans up to two turns of the wheel. The last
      // term makes rings around pixel (320, 192).
      double value = std::sin(u) + std::sin(v * 1.3) + std::sin((u + v) * 0.7) +
                     std::sin(std::sqrt((u - 5) * (u - 5) + (v - 3) * (v - 3)) * 1.5);
      At(canvas, x, y) = static_cast<std::uint8_t>(HueColour(value / 4.0 + 0.5, x, y));
    }
  return canvas;
}

Canvas DrawMoire(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x101020, 0xF0F0F0, 0x2040A0, 0xF0A020, 0x000000, 0x000000, 0x000000, 0x000000,
                      0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double a = std::hypot(x - width * 0.35, y - height * 0.45), b = std::hypot(x - width * 0.65, y - height * 0.55);
      // Rings are 9 pixels wide and alternate by parity: distance 20 falls in ring 2, which is
      // even.
      int ringA = static_cast<int>(a / 9) & 1, ringB = static_cast<int>(b / 9) & 1;
      // Where both ring sets agree the pixel is dark or light; where they differ it shows which
      // one is odd.
      At(canvas, x, y) = static_cast<std::uint8_t>(ringA ^ ringB ? (ringA ? 2 : 3) : (ringA ? 1 : 0));
    }
  return canvas;
}

Canvas DrawTartan(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x802020, 0xA03030, 0x203060, 0x305080, 0x204020, 0x306030, 0xE0C040, 0xF0F0F0,
                      0x501010, 0x101830, 0x102010, 0x604020, 0x000000, 0x000000, 0x000000, 0x000000});
  // Each entry covers 4 pixels, so the sett repeats every 128. Column 100 reads Stripe[25], colour
  // 2.
  static const int Stripe[32] = {0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 0, 0, 4, 4, 4, 4,
                                 4, 4, 0, 0, 6, 0, 0, 0, 0, 2, 2, 7, 2, 2, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int warp = Stripe[(x / 4) % 32], weft = Stripe[(y / 4) % 32];
      // Diagonal bands two pixels wide decide which thread lies on top, like a twill weave.
      bool over = ((x + y) / 2) % 2 == 0;
      // The weft alternates with the next palette index, so index weft + 1 must hold a matching
      // shade.
      At(canvas, x, y) = static_cast<std::uint8_t>(over ? warp : weft + ((x ^ y) & 1));
    }
  return canvas;
}

Canvas DrawRainbowWaves(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetHuePalette(canvas, 0.9);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The rows run from 0 to 1 down the picture and the sines shift them by at most 0.09; the
      // factor 1.5 below gives one and a half turns of hue.
      double wave = y / double(height) + 0.06 * std::sin(x * 0.02) + 0.03 * std::sin(x * 0.07 + y * 0.05);
      At(canvas, x, y) = static_cast<std::uint8_t>(HueColour(wave * 1.5, x, y));
    }
  return canvas;
}

Canvas DrawTiles(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0xF0E0C0, 0x2060A0, 0x3080C0, 0xC04030, 0xE0A040, 0x207060, 0x303030, 0xF0F0F0,
                      0x80B0D0, 0x602010, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000});
  // Tiles of 80 pixels keep their rings a few pixels wide in a thumbnail,
  // which samples every fifth pixel.
  const int tile = 80;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int u = x % tile - tile / 2, v = y % tile - tile / 2;
      // Adding the absolute offsets, instead of taking a true distance, makes the rings diamonds.
      int r = std::abs(u) + std::abs(v);
      int kind = ((x / tile) + (y / tile)) % 3;
      int colour = r < 12 ? 4 : r < 24 ? (kind == 0 ? 1 : kind == 1 ? 3 : 5) : r < 30 ? 2 : r < 38 ? 8 : 0;
      // The joint is tested last so that it overrides the ring colours.
      if (x % tile < 2 || y % tile < 2) colour = 6;
      At(canvas, x, y) = static_cast<std::uint8_t>(colour);
    }
  return canvas;
}

Canvas DrawSpiral(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetHuePalette(canvas, 1.0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double dx = x - width / 2.0, dy = y - height / 2.0;
      // The angle jumps by one turn at the left of the centre. Multiplied by 3 that is a whole
      // number, which HueColour wraps away, so no seam shows. Adding 1 keeps the logarithm finite
      // at the centre.
      double angle = std::atan2(dy, dx) / 6.2832, radius = std::log(1 + std::hypot(dx, dy));
      At(canvas, x, y) = static_cast<std::uint8_t>(HueColour(angle * 3 + radius * 1.2, x, y));
    }
  return canvas;
}
