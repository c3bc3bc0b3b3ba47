#include "art/menu_art.h"

namespace {

// Entries 0..7 are the thumbnail colours (bit 0 blue, bit 1 red, bit 2
// green); 8..15 are the same colours lightened, which is what a highlighted
// cell (plane 3 set) shows.
void SetMenuPalette(Canvas& canvas) {
  SetPalette(canvas, {0x000000, 0x0030D0, 0xD02020, 0xC030C0, 0x20B030, 0x20B0C0, 0xE0C030, 0xD0D0D0,
                      0x405070, 0x6090F0, 0xF07070, 0xF080F0, 0x70F080, 0x80F0F0, 0xF0F090, 0xF0F0F0});
}

enum MenuColour { Black = 0, Blue = 1, Red = 2, Yellow = 6, Grey = 7, Slate = 8, SkyBlue = 9, Cream = 14, White = 15 };

void DrawHeader(Canvas& canvas, std::string_view title, std::string_view subtitle) {
  const int ramp[] = {Black, Slate};
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 640; ++x) At(canvas, x, y) = static_cast<std::uint8_t>(DitherRamp(1.0 - y / 90.0, x, y, ramp, 2));
  FillRect(canvas, 0, 78, 640, 2, SkyBlue);
  DrawText(canvas, 18, 6, title, Black, 2);
  DrawText(canvas, 16, 4, title, White, 2);
  DrawText(canvas, 460, 8, subtitle, Cream, 1);
  // The label strip under text line 4 from column 5.
  FillRect(canvas, 28, 47, 424, 18, Cream);
  DrawFrame(canvas, 27, 46, 426, 20, Grey);
}

void DrawButtonFace(Canvas& canvas, int left) {
  FillRect(canvas, left + 1, 33, 30, 30, Grey);
  FillRect(canvas, left, 32, 31, 1, White);
  FillRect(canvas, left, 32, 1, 31, White);
  FillRect(canvas, left, 63, 32, 1, Slate);
  FillRect(canvas, left + 31, 32, 1, 32, Slate);
}

void DrawTriangle(Canvas& canvas, int left, bool pointsRight, int colour) {
  for (int i = 0; i < 10; ++i) {
    int x = pointsRight ? left + 11 + i : left + 20 - i;
    FillRect(canvas, x, 38 + i, 1, 20 - 2 * i, colour);
  }
}

void DrawButtons(Canvas& canvas) {
  for (int n = 0; n < 5; ++n) DrawButtonFace(canvas, 464 + 32 * n);
  DrawTriangle(canvas, 464, false, Blue);
  DrawTriangle(canvas, 496, true, Blue);
  // Slideshow: a film strip with a play mark.
  FillRect(canvas, 533, 40, 22, 16, Slate);
  for (int k = 0; k < 4; ++k) {
    FillRect(canvas, 535 + 5 * k, 41, 3, 2, White);
    FillRect(canvas, 535 + 5 * k, 53, 3, 2, White);
  }
  for (int i = 0; i < 5; ++i) FillRect(canvas, 541 + i, 44 + i, 1, 8 - 2 * i, Cream);
  DrawText(canvas, 564, 40, "?", Blue, 1);
  DrawText(canvas, 565, 40, "?", Blue, 1);
  // Quit: a red cross.
  for (int i = 0; i < 16; ++i) {
    FillRect(canvas, 600 + i, 40 + i, 2, 2, Red);
    FillRect(canvas, 614 - i, 40 + i, 2, 2, Red);
  }
}

// Rows 1..4: what an empty cell shows, a dark field with a faint frame.
// Only colours 0..7 lie in the cells: the highlight sets plane 3 there and
// clears it again, which would turn any colour 8..15 into its darker twin.
void DrawCellField(Canvas& canvas) {
  for (int row = 1; row <= 4; ++row)
    for (int column = 0; column < 5; ++column) {
      int x = column * 128, y = row * 80;
      FillRect(canvas, x, y, 128, 80, Black);
      DrawFrame(canvas, x + 4, y + 4, 120, 72, Blue);
      for (int k = 8; k < 120; k += 8) Plot(canvas, x + 4 + k, y + 40, Blue);
    }
}

}  // namespace

Canvas DrawMenuBackground(std::string_view utf8Title, std::string_view utf8Subtitle) {
  Canvas canvas = MakeCanvas(640, 400);
  SetMenuPalette(canvas);
  DrawHeader(canvas, utf8Title, utf8Subtitle);
  DrawButtons(canvas);
  DrawCellField(canvas);
  return canvas;
}

// Drawn into a cell, so in colours 0..7 only, like the cell field.
Canvas DrawDocumentPlaceholder() {
  Canvas canvas = MakeCanvas(128, 80);
  SetMenuPalette(canvas);
  FillRect(canvas, 0, 0, 128, 80, Blue);
  // A sheet of paper with a folded corner and lines of text.
  FillRect(canvas, 40, 8, 48, 64, Grey);
  for (int i = 0; i < 12; ++i) FillRect(canvas, 76 + i, 8, 12 - i, 1 + i, Blue);
  for (int i = 0; i < 12; ++i) FillRect(canvas, 76, 8 + i, 1 + i, 1, Black);
  for (int line = 0; line < 8; ++line) FillRect(canvas, 46, 24 + line * 6, line % 3 == 2 ? 24 : 36, 2, Blue);
  DrawText(canvas, 8, 60, "DOC", Yellow, 1);
  return canvas;
}
