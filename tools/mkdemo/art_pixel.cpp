/*
 * Builds four blocky pixel pictures and the title strip. Each pixel picture sets a palette, paints
 * a background and then lays sprites over it with DrawSprite, whose rows of digits are indexes
 * into that same palette; changing the palette order therefore means changing the rows. The title
 * strip instead borrows both palette and pixels from the opening galaxy before adding a band and
 * lettering. Later shapes cover earlier ones, so the drawing order matters.
 */
#include <cstdint>
#include <string_view>

#include "mkdemo/demo_art.h"

namespace {

// Draws a sprite given as rows of palette digits ('.' keeps the background)
// with each sprite pixel a block of `scale` x `scale`.
void DrawSprite(Canvas& canvas, std::initializer_list<std::string_view> rows, int left, int top, int scale) {
  // Rows may differ in length, since each starts again at the left edge.
  int y = top;
  for (std::string_view row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      char c = row[i];
      // A space is skipped as well, as some of the cat's rows use it. The test must come before
      // the digit conversion, because '.' sorts below '0' and would give a negative colour.
      if (c == '.' || c == ' ') continue;
      // Digits give 0..9 and lower-case letters go on from 10, so 'c' is 12. Rows must not hold
      // other characters.
      int colour = c <= '9' ? c - '0' : c - 'a' + 10;
      FillRect(canvas, left + static_cast<int>(i) * scale, y, scale, scale, colour);
    }
    y += scale;
  }
}

// Squares whose column and row numbers add up to an odd number get colour a, the others b, so the
// top left square is b. The size must not be zero.
void Checkerboard(Canvas& canvas, int size, int a, int b) {
  for (int y = 0; y < canvas.Height; ++y)
    for (int x = 0; x < canvas.Width; ++x) At(canvas, x, y) = static_cast<std::uint8_t>(((x / size + y / size) & 1) ? a : b);
}

}  // namespace

Canvas DrawPixelCat(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0xA0D0F0, 0x90C0E0, 0x202020, 0xF0A040, 0xF0F0F0, 0xF080A0, 0x30A030, 0x605040,
                      0xD08030, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000});
  Checkerboard(canvas, 32, 0, 1);
  FillRect(canvas, 0, height * 3 / 4, width, height / 4, 6);
  // The cat is 14 by 15 cells of 16 pixels, or 224 by 240. The extra 8 sinks its feet into the
  // grass: at 640x400 the grass starts at row 300 and the cat covers rows 68 to 307.
  DrawSprite(canvas, {"..2.......2...",
                      ".232.....232..",
                      ".2332222233 2.",
                      ".23333333332..",
                      "2334233342332.",
                      "2332233322332.",
                      "23333355333332",
                      "23883333338832",
                      ".233322223332.",
                      "..2333333332..",
                      "..23833338 2..",
                      ".2333333333 2.",
                      ".23333333333 2",
                      ".2332..2332.22",
                      ".222....222..."},
             width / 2 - 7 * 16, height * 3 / 4 - 15 * 16 + 8, 16);
  return canvas;
}

Canvas DrawPixelHouse(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x70B0F0, 0xF0F0F0, 0xC03020, 0xE0C090, 0x805030, 0x40A040, 0x2060C0, 0xF0E060,
                      0x303030, 0x208020, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000});
  FillRect(canvas, 0, 0, width, height, 0);
  // Given the full height, this rectangle runs past the bottom edge and depends on FillRect to
  // clip it.
  FillRect(canvas, 0, height * 7 / 10, width, height, 5);
  // The house is 14 by 12 cells of 20 pixels and its last row ends exactly where the grass begins:
  // at 640x400 it starts at row 40 and ends at 280. Adding a row means changing the 12 in the
  // position too.
  DrawSprite(canvas, {"......22......",
                      ".....2222.....",
                      "....222222....",
                      "...22222222...",
                      "..2222222222..",
                      ".222222222222.",
                      "..3333333333..",
                      "..3663333663..",
                      "..3663333663..",
                      "..3333443333..",
                      "..3333443333..",
                      "..3333443333.."},
             width / 2 - 7 * 20, height * 7 / 10 - 12 * 20, 20);
  FillCircle(canvas, width * 82 / 100, height / 6, 30, 7);
  // The bushes come after the house, so those at 260 and 360 stand in front of its wall. Their
  // spacing is in fixed pixels and does not follow the width.
  for (int i = 0; i < 6; ++i) FillCircle(canvas, 60 + i * 100, height * 7 / 10 - 10, 22, 9);
  return canvas;
}

Canvas DrawPixelRobot(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0x202040, 0x303060, 0xA0A0B0, 0x606070, 0xF04040, 0x40F0F0, 0xF0F0F0, 0xF0C030,
                      0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000});
  Checkerboard(canvas, 40, 0, 1);
  // The robot is 12 by 15 cells of 22 pixels. Half of each side, 6 * 22 and 15 * 11, is taken off
  // the middle to centre it, which puts it at (188, 35) on a 640x400 canvas.
  DrawSprite(canvas, {".....77.....",
                      ".....33.....",
                      "..22222222..",
                      "..25522552..",
                      "..25522552..",
                      "..22222222..",
                      "..22444422..",
                      "...222222...",
                      ".3322222233.",
                      "3.22622622.3",
                      "3.22222222.3",
                      "..22222222..",
                      "...33..33...",
                      "...33..33...",
                      "..333..333.."},
             width / 2 - 6 * 22, height / 2 - 15 * 11, 22);
  return canvas;
}

Canvas DrawPixelFruit(int width, int height) {
  Canvas canvas = MakeCanvas(width, height);
  SetPalette(canvas, {0xF0F0E0, 0xF0D0C0, 0xD02020, 0xF06060, 0x30A030, 0x805020, 0xF0F0F0, 0xF0C020,
                      0xE08020, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000});
  Checkerboard(canvas, 40, 0, 1);
  // The cherries are 12 cells wide, centred on the left quarter line. At width 640 they cover
  // columns 40 to 279, clear of the second sprite, which starts at 392.
  DrawSprite(canvas, {"......5.....",
                      ".....54.....",
                      "....5..44...",
                      "...5.....5..",
                      ".222....222.",
                      "22362..22362",
                      "23622..23622",
                      "22222..22222",
                      ".222....222."},
             width / 4 - 6 * 20, height / 2 - 4 * 20, 20);
  // This sprite has 9 columns, but its offset counts 4, so it sits half a cell right of the
  // three-quarter line.
  DrawSprite(canvas, {"....4....",
                      "...44....",
                      "..77777..",
                      ".7766777.",
                      "777677777",
                      "777777778",
                      ".7777778.",
                      "..78888.."},
             width * 3 / 4 - 4 * 22, height / 2 - 4 * 22, 22);
  return canvas;
}

Canvas DrawOpeningTitle(int width, int height) {
  // Drawn over the galaxy without its own palette, so it uses the galaxy's.
  Canvas canvas = MakeCanvas(width, height);
  // The galaxy has a fixed size, so the strip must be no larger than 640x400 for the copy below to
  // stay inside it.
  Canvas galaxy = DrawOpeningGalaxy(640, 400);
  // Sixteen entries of three bytes each make 48.
  for (int i = 0; i < 48; ++i) canvas.Palette[i] = galaxy.Palette[i];
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) At(canvas, x, y) = At(galaxy, x, y);
  // The band is 88 pixels high around the middle, with a two-pixel line just outside each edge. In
  // a strip 112 high it covers rows 12 to 99, and the lines start at 10 and 100.
  FillRect(canvas, 0, height / 2 - 44, width, 88, 2);
  FillRect(canvas, 0, height / 2 - 46, width, 2, 6);
  FillRect(canvas, 0, height / 2 + 44, width, 2, 6);
  // The scale must match the one passed to DrawText, or the text would be off centre.
  int titleWidth = TextWidth("PXAVU", 4);
  // The shadow goes first, three pixels down and right, so that the bright letters cover it.
  DrawText(canvas, (width - titleWidth) / 2 + 3, height / 2 - 32 + 3, "PXAVU", 0, 4);
  DrawText(canvas, (width - titleWidth) / 2, height / 2 - 32, "PXAVU", 7, 4);
  return canvas;
}
