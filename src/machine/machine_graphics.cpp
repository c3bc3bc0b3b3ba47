// The graphics firmware: pages, palette, clear, hardware scroll and the
// fixed answers of the set-up functions.
#include <cstring>

#include "machine/machine.h"

namespace {

// The value 8Bh hands out for put requests; the put block does not need it.
constexpr std::uint16_t PutToken = 0x0001;

int Wrap(int value, int modulus) {
  int rest = value % modulus;
  return rest < 0 ? rest + modulus : rest;
}

}  // namespace

void GraphicsStart() { Machine().GraphicsStarted = true; }

void GraphicsSetMode(std::uint16_t width, std::uint16_t height) {
  Machine().ModeWidth = width;
  Machine().ModeHeight = height;
}

// Request: word 6, word entry, byte 0, red, green, blue.
void GraphicsSetPaletteEntry(const std::uint8_t request[8]) {
  int entry = request[2] | (request[3] << 8);
  if (entry >= 16) return;
  for (int c = 0; c < 3; ++c) Machine().Palette[entry][c] = request[5 + c];
}

void GraphicsClearDrawPage() {
  GraphicsPageMemory& page = Machine().Pages[Machine().DrawPage];
  std::memset(page.Planes, 0, sizeof page.Planes);
}

void GraphicsSelectDisplayPage(std::uint8_t page) {
  if (page <= 1) Machine().DisplayPage = page;
}

std::uint16_t GraphicsPutToken() { return PutToken; }

std::uint8_t GraphicsQueryF8() { return 0; }

void GraphicsF901() {}

// Moves the displayed page's view: positive lines show the picture moved up,
// positive pixels moved left. The view wraps around the page like a ring.
void GraphicsScroll(std::int16_t lines, std::int16_t pixels) {
  GraphicsPageMemory& page = Machine().Pages[Machine().DisplayPage];
  page.ViewLines = Wrap(page.ViewLines + lines, ScreenHeight);
  page.ViewPixels = Wrap(page.ViewPixels + pixels, ScreenWidth);
}

int PagePixel(int page, int x, int y) {
  if (page < 0 || page > 1 || x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 0;
  const GraphicsPageMemory& memory = Machine().Pages[page];
  int offset = y * BytesPerLine + x / 8;
  int bit = 7 - x % 8;
  int colour = 0;
  for (int plane = 0; plane < PlaneCount; ++plane)
    colour |= ((memory.Planes[plane][offset] >> bit) & 1) << plane;
  return colour;
}

int ShownPixel(int x, int y) {
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 0;
  const GraphicsPageMemory& page = Machine().Pages[Machine().DisplayPage];
  return PagePixel(Machine().DisplayPage, (x + page.ViewPixels) % ScreenWidth,
                   (y + page.ViewLines) % ScreenHeight);
}
