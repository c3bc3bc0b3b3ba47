// An in-memory sixteen-colour picture that the demo and catalogue tools draw
// into, with the drawing helpers they share and a save through the encoder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Canvas {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;  // colour indices 0..15, row after row
  std::uint8_t Palette[48] = {};
};

Canvas MakeCanvas(int width, int height);
void SetPaletteEntry(Canvas& canvas, int index, int red, int green, int blue);
// Palette entries from 0xRRGGBB values, in index order.
void SetPalette(Canvas& canvas, std::initializer_list<std::uint32_t> colours);

inline std::uint8_t& At(Canvas& canvas, int x, int y) {
  return canvas.Pixels[static_cast<std::size_t>(y) * canvas.Width + x];
}
void Plot(Canvas& canvas, int x, int y, int colour);  // clipped
void FillRect(Canvas& canvas, int x, int y, int width, int height, int colour);
void FillCircle(Canvas& canvas, int cx, int cy, int radius, int colour);
void DrawLine(Canvas& canvas, int x0, int y0, int x1, int y1, int colour);
void DrawFrame(Canvas& canvas, int x, int y, int width, int height, int colour);

// The 4x4 ordered-dither threshold (0..15) at a position.
int BayerThreshold(int x, int y);
// Picks one of `count` ramp colours for a value 0..1 with ordered dither.
int DitherRamp(double value, int x, int y, const int* ramp, int count);

// Text drawn with the text layer's font, scaled by `scale`; UTF-8 text.
// Returns the width drawn in pixels.
int DrawText(Canvas& canvas, int x, int y, std::string_view utf8, int colour, int scale);
int TextWidth(std::string_view utf8, int scale);

// Saves the canvas as a Pi picture at hostPath; returns the codec's result.
std::int16_t SaveCanvas(const Canvas& canvas, const std::string& hostPath, std::string_view comment,
                        int positionX = 0, int positionY = 0);
