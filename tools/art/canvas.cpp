/*
 * Paints shapes and text into a picture of one byte per pixel and feeds it row by row to the Pi
 * encoder. Frames and text are built from FillRect, circles and lines from Plot; these two clip
 * and keep the low four bits of the colour, so shapes may hang over an edge. At makes no check, so
 * code that calls it directly must stay inside the canvas.
 */
#include "art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/shared/unifont.h"
#include "host/tool/tool_host.h"
#include "pi/pi_encoder.h"

Canvas MakeCanvas(int width, int height) {
  Canvas canvas;
  canvas.Width = width;
  canvas.Height = height;
  canvas.Pixels.assign(static_cast<std::size_t>(width) * height, 0);
  return canvas;
}

void SetPaletteEntry(Canvas& canvas, int index, int red, int green, int blue) {
  canvas.Palette[index * 3 + 0] = static_cast<std::uint8_t>(red);
  canvas.Palette[index * 3 + 1] = static_cast<std::uint8_t>(green);
  canvas.Palette[index * 3 + 2] = static_cast<std::uint8_t>(blue);
}

void SetPalette(Canvas& canvas, std::initializer_list<std::uint32_t> colours) {
  int index = 0;
  for (std::uint32_t rgb : colours) {
    // The palette has room for 16 entries, so further colours are dropped; a shorter list leaves
    // the later entries unchanged.
    if (index == 16) break;
    SetPaletteEntry(canvas, index++, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
}

void Plot(Canvas& canvas, int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= canvas.Width || y >= canvas.Height) return;
  At(canvas, x, y) = static_cast<std::uint8_t>(colour & 15);
}

void FillRect(Canvas& canvas, int x, int y, int width, int height, int colour) {
  // The ranges are cut to the canvas first, because At does not check: x = -3 with width 10 fills
  // columns 0 to 6.
  for (int row = std::max(y, 0); row < std::min(y + height, canvas.Height); ++row)
    for (int column = std::max(x, 0); column < std::min(x + width, canvas.Width); ++column)
      At(canvas, column, row) = static_cast<std::uint8_t>(colour & 15);
}

void FillCircle(Canvas& canvas, int cx, int cy, int radius, int colour) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius) Plot(canvas, cx + dx, cy + dy, colour);
}

void DrawLine(Canvas& canvas, int x0, int y0, int x1, int y1, int colour) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Bresenham's method, with dy kept negative so that one error term serves both axes. From (0,0)
  // to (4,2) it starts at 2 and plots (0,0), (1,1), (2,1), (3,2), (4,2).
  int error = dx + dy;
  for (;;) {
    Plot(canvas, x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    int twice = 2 * error;
    if (twice >= dy) { error += dy; x0 += sx; }
    if (twice <= dx) { error += dx; y0 += sy; }
  }
}

void DrawFrame(Canvas& canvas, int x, int y, int width, int height, int colour) {
  FillRect(canvas, x, y, width, 1, colour);
  FillRect(canvas, x, y + height - 1, width, 1, colour);
  FillRect(canvas, x, y, 1, height, colour);
  FillRect(canvas, x + width - 1, y, 1, height, colour);
}

int BayerThreshold(int x, int y) {
  static const int Matrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return Matrix[y & 3][x & 3];
}

int DitherRamp(double value, int x, int y, const int* ramp, int count) {
  value = std::clamp(value, 0.0, 1.0) * (count - 1);
  int low = static_cast<int>(value);
  // At value 1 there is no next colour, and low + 1 would read past the ramp.
  if (low >= count - 1) return ramp[count - 1];
  double fraction = value - low;
  // A fraction of 0.5 gives 8, which beats thresholds 0 to 7, so half of the 16 positions take the
  // upper colour.
  return fraction * 16.0 > BayerThreshold(x, y) + 0.5 ? ramp[low + 1] : ramp[low];
}

namespace {

// Decodes one UTF-8 character at text[i], advancing i.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  unsigned char lead = static_cast<unsigned char>(text[i++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // The mask strips the length marks from the lead byte: E3 81 82 leaves 3, and two rounds of six
  // bits make 0x3042. Text that ends inside a character yields the bits read so far.
  char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 0; k < extra && i < text.size(); ++k)
    code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  return code;
}

}  // namespace

int TextWidth(std::string_view utf8, int scale) {
  int width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint16_t rows[16];
    int glyphWidth = 8;
    // A missing glyph counts as 8 wide, matching the advance in DrawText, so both report the same
    // width.
    if (!UnifontGlyph(NextCodePoint(utf8, i), rows, glyphWidth)) glyphWidth = 8;
    width += glyphWidth * scale;
  }
  return width;
}

int DrawText(Canvas& canvas, int x, int y, std::string_view utf8, int colour, int scale) {
  int start = x;
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint16_t rows[16];
    int glyphWidth = 8;
    if (!UnifontGlyph(NextCodePoint(utf8, i), rows, glyphWidth)) {
      x += 8 * scale;
      continue;
    }
    // Bit 15 is the leftmost column, so a narrow glyph sits in the high byte. Each set bit becomes
    // a block of scale by scale pixels.
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < glyphWidth; ++column)
        if (rows[row] & (0x8000 >> column))
          FillRect(canvas, x + column * scale, y + row * scale, scale, scale, colour);
    x += glyphWidth * scale;
  }
  return x - start;
}

std::int16_t SaveCanvas(const Canvas& canvas, const std::string& hostPath, std::string_view comment,
                        int positionX, int positionY) {
  std::uint16_t segment = StartToolMachine();
  // The context pointer is not const, hence the cast below; the callback makes it const again and
  // only reads.
  PiLineSource source{[](std::uint16_t line, std::uint8_t* colours, void* context) {
                        const Canvas& picture = *static_cast<const Canvas*>(context);
                        std::copy_n(picture.Pixels.begin() + static_cast<std::ptrdiff_t>(line) * picture.Width,
                                    picture.Width, colours);
                      },
                      const_cast<Canvas*>(&canvas)};
  return PiEncode(DosPathOf(hostPath), segment, 40000, static_cast<std::int16_t>(positionX),
                  static_cast<std::int16_t>(positionY), static_cast<std::uint16_t>(canvas.Width),
                  static_cast<std::uint16_t>(canvas.Height), 0, canvas.Palette, comment, source);
}
