// What the user sees: the displayed page through the palette (each byte as
// the machine shows it) and its view offset, then the glyphs of the text
// layer over it.
#include "machine/screen_render.h"

#include "machine/console.h"
#include "machine/machine.h"
#include "machine/shown_colour.h"

namespace {

constexpr int CellWidth = 8;
constexpr int CellHeight = 16;

// The eight console colours, in the order of ESC "[30m".."[37m".
constexpr std::uint8_t TextColours[8][3] = {
    {0x00, 0x00, 0x00}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

void SetPixel(std::uint8_t* rgb, int x, int y, const std::uint8_t colour[3]) {
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
  std::uint8_t* pixel = rgb + (static_cast<std::size_t>(y) * ScreenWidth + x) * 3;
  pixel[0] = colour[0];
  pixel[1] = colour[1];
  pixel[2] = colour[2];
}

// The colour indices of one line of a page, left to right, eight pixels
// (one byte of each plane) at a time.
void PageLine(const GraphicsPageMemory& page, int line, std::uint8_t colours[ScreenWidth]) {
  int start = line * BytesPerLine;
  for (int byte = 0; byte < BytesPerLine; ++byte) {
    unsigned planes[PlaneCount];
    for (int plane = 0; plane < PlaneCount; ++plane) planes[plane] = page.Planes[plane][start + byte];
    for (int bit = 0; bit < 8; ++bit) {
      int shift = 7 - bit;
      colours[byte * 8 + bit] = static_cast<std::uint8_t>(((planes[0] >> shift) & 1) | (((planes[1] >> shift) & 1) << 1) |
                                                          (((planes[2] >> shift) & 1) << 2) | (((planes[3] >> shift) & 1) << 3));
    }
  }
}

void DrawGraphics(std::uint8_t* rgb) {
  const MachineState& m = Machine();
  const GraphicsPageMemory& page = m.Pages[m.DisplayPage];
  std::uint8_t shown[16][3];
  for (int entry = 0; entry < 16; ++entry)
    for (int c = 0; c < 3; ++c) shown[entry][c] = ShownComponent(m.Palette[entry][c]);
  std::uint8_t colours[ScreenWidth];
  for (int y = 0; y < ScreenHeight; ++y) {
    PageLine(page, (y + page.ViewLines) % ScreenHeight, colours);
    std::uint8_t* pixel = rgb + static_cast<std::size_t>(y) * ScreenWidth * 3;
    for (int x = 0; x < ScreenWidth; ++x, pixel += 3) {
      const std::uint8_t* colour = shown[colours[(x + page.ViewPixels) % ScreenWidth]];
      pixel[0] = colour[0];
      pixel[1] = colour[1];
      pixel[2] = colour[2];
    }
  }
}

// The outline of the cells, for a character the font does not have.
void DrawBox(std::uint8_t* rgb, int left, int top, int width, const std::uint8_t colour[3]) {
  for (int x = 0; x < width; ++x) {
    SetPixel(rgb, left + x, top, colour);
    SetPixel(rgb, left + x, top + CellHeight - 1, colour);
  }
  for (int y = 0; y < CellHeight; ++y) {
    SetPixel(rgb, left, top + y, colour);
    SetPixel(rgb, left + width - 1, top + y, colour);
  }
}

// One character over `width` pixels of cells (8 or 16); a narrow glyph on a
// double-byte character is centred in its two cells.
void DrawCharacter(std::uint8_t* rgb, const TextCell& cell, int left, int top, int width,
                   GlyphLookup glyphs) {
  const std::uint8_t* colour = TextColours[cell.Colour & 7];
  std::uint16_t rows[16] = {};
  int glyphWidth = 0;
  if (glyphs == nullptr || !glyphs(cell.Code, rows, glyphWidth)) {
    if (cell.Code != U' ' && cell.Code != U'\u3000') DrawBox(rgb, left, top, width, colour);
    return;
  }
  int shift = glyphWidth < width ? (width - glyphWidth) / 2 : 0;
  int shown = glyphWidth < width ? glyphWidth : width;
  for (int y = 0; y < CellHeight; ++y)
    for (int x = 0; x < shown; ++x)
      if (rows[y] & (0x8000u >> x)) SetPixel(rgb, left + shift + x, top + y, colour);
}

void DrawTextLayer(std::uint8_t* rgb, GlyphLookup glyphs) {
  const ConsoleState& console = Console();
  for (int row = 0; row < TextRows; ++row) {
    for (int column = 0; column < TextColumns; ++column) {
      const TextCell& cell = console.Cells[row][column];
      if (cell.Code == 0 || cell.Half == 2) continue;
      int width = cell.Half == 1 ? 2 * CellWidth : CellWidth;
      DrawCharacter(rgb, cell, column * CellWidth, row * CellHeight, width, glyphs);
    }
  }
}

}  // namespace

void RenderScreen(std::uint8_t* rgb, GlyphLookup glyphs) {
  DrawGraphics(rgb);
  DrawTextLayer(rgb, glyphs);
}
