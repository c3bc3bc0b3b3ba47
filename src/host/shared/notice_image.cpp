/*
 * Measures text and paints it with font glyphs into a row-by-row pixel image. Measuring and
 * painting look characters up the same way, so callers can lay text out by cells before drawing
 * it.
 */
#include "host/shared/notice_image.h"

#include <string>

#include "host/shared/unifont.h"

namespace {

constexpr int Margin = 4;

// One character's glyph; false when the font lacks it.
bool Glyph(char32_t code, std::uint16_t rows[16], int& width) {
  width = NoticeCellWidth;
  return UnifontGlyph(code, rows, width);
}

// The top bit of a row is its leftmost pixel. Clear bits leave the background as it was, and
// pixels outside the image are skipped, so long text is cut at the edge.
void DrawGlyph(NoticeImage& image, const std::uint16_t rows[16], int width, int left, int top,
               std::uint32_t colour) {
  for (int y = 0; y < NoticeLineHeight; ++y) {
    for (int x = 0; x < width; ++x) {
      int px = left + x, py = top + y;
      if (px < 0 || py < 0 || px >= image.Width || py >= image.Height) continue;
      if (rows[y] & (0x8000u >> x)) image.Pixels[static_cast<std::size_t>(py) * image.Width + px] = colour;
    }
  }
}

}  // namespace

int DrawNoticeText(NoticeImage& image, int left, int top, std::u32string_view text, std::uint32_t colour) {
  for (char32_t code : text) {
    std::uint16_t rows[16] = {};
    int width = NoticeCellWidth;
    // A character the font lacks is drawn as "?"; if that is missing too, the text still advances
    // one cell.
    if (!Glyph(code, rows, width) && !Glyph(U'?', rows, width)) width = NoticeCellWidth;
    DrawGlyph(image, rows, width, left, top, colour);
    left += width;
  }
  return left;
}

int NoticeTextCells(std::u32string_view text) {
  int cells = 0;
  for (char32_t code : text) {
    std::uint16_t rows[16] = {};
    int width = NoticeCellWidth;
    cells += Glyph(code, rows, width) && width > NoticeCellWidth ? 2 : 1;
  }
  return cells;
}

NoticeImage DrawNoticeImage(std::string_view ascii) {
  NoticeImage image;
  image.Width = static_cast<int>(ascii.size()) * NoticeCellWidth + 2 * Margin;
  image.Height = NoticeLineHeight + 2 * Margin;
  image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height, NoticeBoxColour);
  std::u32string text;
  // Each byte gives one character, which keeps the width computed from the byte count right: ten
  // bytes need 10 * 8 + 2 * 4 = 88 pixels.
  for (char byte : ascii) text += static_cast<unsigned char>(byte) < 0x80 ? static_cast<char32_t>(byte) : U'?';
  DrawNoticeText(image, Margin, Margin, text, NoticeTextColour);
  return image;
}
