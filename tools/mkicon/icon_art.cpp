/*
 * Paints a small menu page whose parts are all integer fractions of the requested size. DrawIcon
 * sets the palette, lays down the shadow, the page and the header row, and then calls four
 * thumbnail painters through a table, which is why they share one signature. Later shapes cover
 * earlier ones, so the order of the calls is part of the design.
 */
#include "mkicon/icon_art.h"

namespace {

// The values are positions in the SetIconPalette list, so the two must change together. Clear must
// stay equal to IconTransparent. Shadow is a separate near-black because colour 0 would come out
// transparent.
enum IconColour {
  Clear = 0, Navy = 1, Slate = 2, Sky = 3, Grass = 4, Sun = 5, Rose = 6, Plum = 7,
  Sea = 8, Foam = 9, Button = 10, Light = 11, Cream = 12, White = 13, Shadow = 14, Red = 15,
};

void SetIconPalette(Canvas& canvas) {
  SetPalette(canvas, {0x000000, 0x182040, 0x405070, 0x70A8F0, 0x30A040, 0xF0D040, 0xE06080, 0x8040A0,
                      0x2070C0, 0xA0E0F0, 0xC0C8D0, 0xE8ECF0, 0xF0F0C0, 0xFFFFFF, 0x101018, 0xD03030});
}

// A rectangle with corners rounded by `radius` pixels.
void FillRounded(Canvas& canvas, int x, int y, int width, int height, int radius, int colour) {
  // Two crossed rectangles cover all but the four corner squares, which the circles then fill. The
  // far centres are one pixel less because the last column is x + width - 1.
  FillRect(canvas, x + radius, y, width - 2 * radius, height, colour);
  FillRect(canvas, x, y + radius, width, height - 2 * radius, colour);
  for (int cx : {x + radius, x + width - radius - 1})
    for (int cy : {y + radius, y + height - radius - 1}) FillCircle(canvas, cx, cy, radius, colour);
}

// The four thumbnails: hills under a sun, a sea, stripes and rings.
// Whether (px, py) lies in the circle of radius r around (cx, cy).
bool InCircle(int px, int py, int cx, int cy, int r) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r; }

void DrawHills(Canvas& c, int x, int y, int w, int h) {
  FillRect(c, x, y, w, h, Sky);
  FillCircle(c, x + w * 3 / 4, y + h / 3, h / 6 + 1, Sun);
  // Both circles have their centres below the cell, so just their tops show as hills. Testing
  // pixel by pixel inside the cell keeps them from spilling over its edges. With h 30 the left
  // hill rises to row 18.
  for (int py = y; py < y + h; ++py)
    for (int px = x; px < x + w; ++px)
      if (InCircle(px, py, x + w / 4, y + h + h / 3, h * 3 / 4) || InCircle(px, py, x + w, y + h + h / 2, h * 3 / 4))
        At(c, px, py) = Grass;
}

void DrawSea(Canvas& c, int x, int y, int w, int h) {
  FillRect(c, x, y, w, h / 2, Foam);
  FillRect(c, x, y + h / 2, w, h - h / 2, Sea);
  // The middle stroke sits h / 6 lower than its neighbours. Adding 1 keeps the strokes visible in
  // very small cells.
  for (int k = 0; k < 3; ++k) FillRect(c, x + w / 8 + k * w / 3, y + h / 2 + h / 6 + (k % 2) * h / 6, w / 5 + 1, h / 16 + 1, Foam);
}

void DrawStripes(Canvas& c, int x, int y, int w, int h) {
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column)
      At(c, x + column, y + row) = static_cast<std::uint8_t>(((column + row) * 6 / (w + 1)) % 2 ? Rose : Plum);
}

void DrawRings(Canvas& c, int x, int y, int w, int h) {
  FillRect(c, x, y, w, h, Navy);
  // Goes from the largest disc to the smallest, as each covers the middle of the one before. With
  // h 35 the radii are 16, 11 and 6.
  for (int k = 3; k >= 1; --k) FillCircle(c, x + w / 2, y + h / 2, h * k / 7 + 1, k % 2 ? Sun : Red);
}

}  // namespace

Canvas DrawIcon(int size) {
  Canvas canvas = MakeCanvas(size, size);
  SetIconPalette(canvas);
  // Size 64 gives a margin of 4 and a page of 56.
  int margin = size / 16, page = size - 2 * margin;
  // The same shape drawn size / 32 lower leaves a thin shadow along the bottom once the page
  // covers it.
  FillRounded(canvas, margin, margin + size / 32, page, page - size / 16, size / 10, Shadow);
  FillRounded(canvas, margin, margin, page, page - size / 16, size / 10, Slate);
  // The button bar: buttons on the right of the header row, the label strip on the left.
  int unit = page / 16, top = margin + unit, button = unit * 2;
  for (int n = 0; n < 3; ++n) FillRect(canvas, margin + page - unit - (3 - n) * (button + unit / 2), top, button, button, Button);
  FillRect(canvas, margin + unit, top + unit / 2, page / 3, unit + 1, Cream);
  // Two rows of two cells; the lower right one is highlighted.
  int cellTop = top + button + unit, cellW = (page - 3 * unit) / 2, cellH = (page - size / 16 - (cellTop - margin) - 2 * unit) / 2;
  void (*cells[4])(Canvas&, int, int, int, int) = {DrawHills, DrawSea, DrawStripes, DrawRings};
  // The table runs left to right and then down, so i % 2 is the column and i / 2 the row. At size
  // 64 a cell is 23 by 17 pixels.
  for (int i = 0; i < 4; ++i) {
    int x = margin + unit + (i % 2) * (cellW + unit), y = cellTop + (i / 2) * (cellH + unit);
    // The white block must come before its cell, which covers all but a frame: at size 64, two
    // pixels on the left and three on the right.
    if (i == 3) FillRect(canvas, x - unit / 2 - 1, y - unit / 2 - 1, cellW + unit + 2, cellH + unit + 2, White);
    cells[i](canvas, x, y, cellW, cellH);
  }
  return canvas;
}
