// Scenes: the opening pictures and the flower garden.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "mkdemo/demo_art.h"

namespace {

// A small random number generator, so that every run draws the same picture.
struct Dice {
  // This is the whole state, and each Roll advances it. Adding, removing or reordering a call
  // changes everything drawn afterwards with the same Dice.
  std::uint32_t Seed;
  // Returns 0 to count - 1; count must be positive. The unsigned arithmetic wraps by design, and
  // the low eight bits are dropped because they repeat quickly in a generator of this kind.
  int Roll(int count) {
    Seed = Seed * 1664525u + 1013904223u;
    return static_cast<int>((Seed >> 8) % static_cast<std::uint32_t>(count));
  }
};

// Spreads the ramp's palette indexes over the rows from top up to, but not including, bottom. A
// bottom beyond the canvas keeps the slope and just cuts it off. With top 0 and bottom 400, row
// 100 asks DitherRamp for 0.25.
void FillGradient(Canvas& canvas, const int* ramp, int count, int top, int bottom) {
  for (int y = top; y < bottom && y < canvas.Height; ++y)
    for (int x = 0; x < canvas.Width; ++x)
      At(canvas, x, y) = static_cast<std::uint8_t>(DitherRamp((y - top) / double(bottom - top), x, y, ramp, count));
}

// One firework: sparks along rays from the centre, thinning outwards.
void DrawBurst(Canvas& canvas, int cx, int cy, int radius, int colour, int core, Dice& dice) {
  const int rays = 28;
  for (int ray = 0; ray < rays; ++ray) {
    double angle = 6.2832 * ray / rays;
    // The gaps widen outwards: with radius 80 the first steps are 13 and 17, while after 60 comes
    // 68.
    for (int step = radius / 6; step < radius; step += 3 + step / 12) {
      int x = cx + static_cast<int>(std::cos(angle) * step), y = cy + static_cast<int>(std::sin(angle) * step);
      // Up to half the radius nothing is dropped, since the right side is not positive. With
      // radius 80, a spark at step 60 is dropped when the roll is below 20, one time in four.
      if (dice.Roll(radius) < step - radius / 2) continue;
      FillRect(canvas, x, y, 2, 2, step < radius / 2 ? core : colour);
    }
  }
  FillCircle(canvas, cx, cy, 3, core);
}

// A city skyline in black with lit windows along the bottom edge.
void DrawSkyline(Canvas& canvas, int ground, int window, Dice& dice) {
  // The loop has no step of its own; x moves on by each building's random width of 30 to 69 plus a
  // gap of 2.
  for (int x = 0; x < canvas.Width;) {
    int width = 30 + dice.Roll(40), height = 30 + dice.Roll(70);
    // The height reaches from the roof to the bottom of the canvas, so ground level may lie above
    // the edge.
    FillRect(canvas, x, ground - height, width, canvas.Height - ground + height, 0);
    // Windows sit on a grid of 8 by 10 pixels that keeps clear of the walls, the roof and the
    // ground; a third of them are lit on average.
    for (int wy = ground - height + 6; wy < ground - 4; wy += 10)
      for (int wx = x + 4; wx < x + width - 6; wx += 8)
        if (dice.Roll(3) == 0) FillRect(canvas, wx, wy, 3, 4, window);
    x += width + 2;
  }
}

// A tulip: a stem with two leaves and a cup of three petals, `size` pixels
// across.
void DrawTulip(Canvas& canvas, int x, int ground, int height, int size, int petal, int stem) {
  int half = size / 2, tip = size / 4;
  FillRect(canvas, x - 1, ground - height, 3, height, stem);
  FillRect(canvas, x - half - 1, ground - height / 2, half, 4, stem);
  FillRect(canvas, x + 2, ground - height / 3, half, 4, stem);
  // The cup stands on top of the stem, so the flower is height + size tall, plus two pixels for
  // the middle petal.
  int top = ground - height - size;
  // With size 16 the cup body starts 4 pixels below the top. Three petals 4 wide rise from it at x
  // - 8, x - 2 and x + 4, the middle one two pixels higher.
  FillRect(canvas, x - half, top + tip, size, size - tip, petal);
  FillRect(canvas, x - half, top, tip, tip + 2, petal);
  FillRect(canvas, x - tip / 2, top - 2, tip, tip + 2, petal);
  FillRect(canvas, x + half - tip, top, tip, tip + 2, petal);
}

}  // namespace

Canvas DrawOpeningGalaxy(int width, int height) {
  // The starfield also supplies the palette, so the indexes used below depend on the colours it
  // sets.
  Canvas canvas = DrawStarfield(width, height);
  // A ringed planet below the band the title covers: body shaded with the
  // sky's blues, the ring in gold passing in front of it.
  int cx = width * 3 / 4, cy = height * 7 / 10, radius = height / 7;
  const int body[] = {3, 4, 5, 6};
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x) {
      if (x * x + y * y > radius * radius) continue;
      // The light is 1 at a point up and left of the centre and falls with distance. At the far
      // lower right edge, about 1.57 radii away, it is still just above 0.
      double light = 1.0 - std::hypot(x + radius * 0.4, y + radius * 0.4) / (radius * 1.6);
      Plot(canvas, cx + x, cy + y, DitherRamp(light, cx + x, cy + y, body, 4));
    }
  for (int band = 0; band < 6; ++band) {
    double across = radius * (1.45 + 0.1 * band);
    // The steps are a quarter of a degree, close enough to leave no gaps: at 640x400 the widest
    // band has a radius of 111, under 700 pixels around.
    for (int step = 0; step < 1440; ++step) {
      double angle = 6.2832 * step / 1440;
      int x = cx + static_cast<int>(std::cos(angle) * across);
      int y = cy + static_cast<int>(std::sin(angle) * across * 0.25);
      // A negative sine is the upper half of the ellipse, the far side of the ring. It is hidden
      // only where it crosses the disc, so the ring still shows beside the planet.
      bool behind = std::sin(angle) < 0 && (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius;
      // Band 2 is drawn in colour 0, which leaves a dark gap in the ring.
      if (!behind) Plot(canvas, x, y, band == 2 ? 0 : band % 2 == 0 ? 9 : 8);
    }
  }
  return canvas;
}

Canvas DrawOpeningWelcome(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x000000, 0x000820, 0x101840, 0x202860, 0xF04050, 0xF0C040, 0x50F070, 0x60D0F0,
                      0xF080D0, 0xF0F0F0, 0xF0F0A0, 0x303040, 0x000000, 0x000000, 0x000000, 0x000000});
  const int sky[] = {1, 2, 3};
  FillGradient(canvas, sky, 3, 0, height);
  // The bursts and the skyline draw from this one sequence, so changing a burst also changes the
  // buildings.
  Dice dice{2024};
  const struct {
    int X, Y, Radius, Colour, Core;
  } bursts[] = {{150, 110, 80, 4, 10}, {330, 80, 95, 6, 9}, {500, 130, 75, 7, 9}, {250, 200, 55, 8, 10},
                {560, 230, 45, 5, 10}, {80, 230, 40, 6, 9}};
  for (const auto& burst : bursts) DrawBurst(canvas, burst.X, burst.Y, burst.Radius, burst.Colour, burst.Core, dice);
  // The skyline follows the bursts so that the buildings hide the sparks behind them; the strip
  // below then covers their feet.
  DrawSkyline(canvas, height - 20, 10, dice);
  FillRect(canvas, 0, height - 20, width, 20, 11);
  std::string_view text = "Welcome / ようこそ";
  int x = (width - TextWidth(text, 2)) / 2;
  DrawText(canvas, x + 2, height - 130 + 2, text, 0, 2);
  DrawText(canvas, x, height - 130, text, 9, 2);
  return canvas;
}

Canvas DrawFlowerGarden(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x60A0F0, 0x80C0F0, 0xB0E0F0, 0x40A040, 0x308030, 0x206020, 0xF0F0F0, 0xC0C0B0,
                      0xF03030, 0xF0D020, 0xF070B0, 0xA050E0, 0xF08020, 0x70C050, 0xF0F0A0, 0x104010});
  const int sky[] = {0, 1, 2};
  int horizon = height * 45 / 100;
  FillGradient(canvas, sky, 3, 0, horizon);
  FillCircle(canvas, width / 8, height / 7, 28, 14);
  for (int x = 0; x < width; ++x) {
    // The two waves put the hilltop between 52 pixels above the horizon and 4 below it. The column
    // is filled to the bottom, and the grass painted next covers all of it from the horizon down.
    int hill = horizon - static_cast<int>(24 + 18 * std::sin(x * 0.012) + 10 * std::sin(x * 0.031 + 1.0));
    FillRect(canvas, x, hill, 1, height - hill, 13);
  }
  const int grass[] = {3, 4, 5};
  FillGradient(canvas, grass, 3, horizon, height);
  // A white picket fence across the garden.
  int fence = horizon + 40;
  FillRect(canvas, 0, fence - 30, width, 5, 6);
  FillRect(canvas, 0, fence - 12, width, 5, 6);
  for (int x = 6; x < width; x += 24) {
    FillRect(canvas, x, fence - 44, 12, 48, 6);
    FillRect(canvas, x + 2, fence - 48, 8, 4, 6);
    FillRect(canvas, x + 11, fence - 44, 1, 48, 7);
  }
  // Three rows of tulips, nearer rows lower and taller.
  const int petals[] = {8, 9, 10, 11, 12};
  for (int row = 0; row < 3; ++row) {
    // At height 400 the fence is at 220 and the rows stand at 276, 348 and 420, so the stems of
    // the nearest row run off the bottom.
    int ground = fence + 56 + row * 72, tall = 24 + row * 14, size = 14 + row * 8, spacing = 40 + row * 16;
    for (int i = 0, x = 20 + row * 14; x < width; x += spacing, ++i)
      DrawTulip(canvas, x, ground, tall, size, petals[(i + row * 2) % 5], 15);
  }
  return canvas;
}
