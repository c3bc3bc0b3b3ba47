/*
 * Paints a fixed arrow pattern straight into the caller's RGB buffer, with the pattern's top-left
 * mark as the tip. Pixels under a blank keep what was rendered before, so the screen has to be
 * drawn first.
 */
#include "host/shared/pointer_arrow.h"

#include "machine/machine.h"

namespace {

// 'X' black outline, 'o' white fill, ' ' the screen shows through.
constexpr const char* Arrow[ArrowHeight] = {
    "X           ",
    "XX          ",
    "XoX         ",
    "XooX        ",
    "XoooX       ",
    "XooooX      ",
    "XoooooX     ",
    "XooooooX    ",
    "XoooooooX   ",
    "XooooooooX  ",
    "XoooooooooX ",
    "XooooooXXXXX",
    "XoooXooX    ",
    "XooXXooX    ",
    "XoX  XooX   ",
    "XX   XooX   ",
    "X     XooX  ",
    "      XooX  ",
    "       XX   ",
};

}  // namespace

void DrawPointerArrow(std::uint8_t* rgb, int x, int y) {
  for (int row = 0; row < ArrowHeight; ++row) {
    int screenY = y + row;
    if (screenY < 0 || screenY >= ScreenHeight) continue;
    for (int column = 0; column < ArrowWidth; ++column) {
      int screenX = x + column;
      char mark = Arrow[row][column];
      // Columns are clipped as well as rows: an x of 640 would otherwise land on the first pixel
      // of the next line.
      if (mark == ' ' || screenX < 0 || screenX >= ScreenWidth) continue;
      std::uint8_t level = mark == 'X' ? 0 : 255;
      std::uint8_t* pixel = rgb + (screenY * ScreenWidth + screenX) * 3;
      pixel[0] = pixel[1] = pixel[2] = level;
    }
  }
}
