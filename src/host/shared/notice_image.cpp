/*
 * Lays a line of text out as a small bitmap. The box is sized from the byte count and filled with
 * the background colour, then each byte's glyph is painted over it, one cell further right each
 * time.
 */
#include "host/shared/notice_image.h"

#include "host/shared/unifont.h"

namespace {

constexpr int CellWidth = 8, GlyphHeight = 16, Margin = 4;

// One ASCII character in its 8-pixel cell; nothing when the font lacks it.
void DrawGlyph(NoticeImage& image, char32_t code, int left) {
  std::uint16_t rows[16] = {};
  int width = 8;
  if (!UnifontGlyph(code, rows, width)) return;
  // Bit 15 of a row is its leftmost pixel. A 16-pixel glyph is cut to its left half, so it cannot
  // run into the next cell.
  for (int y = 0; y < GlyphHeight; ++y)
    for (int x = 0; x < CellWidth && x < width; ++x)
      if (rows[y] & (0x8000u >> x)) image.Pixels[(Margin + y) * image.Width + left + x] = NoticeTextColour;
}

}  // namespace

NoticeImage DrawNoticeImage(std::string_view ascii) {
  NoticeImage image;
  image.Width = static_cast<int>(ascii.size()) * CellWidth + 2 * Margin;
  image.Height = GlyphHeight + 2 * Margin;
  image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height, NoticeBoxColour);
  int left = Margin;
  for (char byte : ascii) {
    // A plain char may be signed, so without the cast a byte such as 0xE9 could be negative and
    // pass as ASCII.
    char32_t code = static_cast<unsigned char>(byte) < 0x80 ? static_cast<char32_t>(byte) : U'?';
    DrawGlyph(image, code, left);
    left += CellWidth;
  }
  return image;
}
