// Composes what the user sees: the displayed page through the palette and its
// view offset, with the text layer over it. The pointer is the host's overlay.
#pragma once

#include <cstdint>

// A glyph of 16 rows; each row is 16 bits, leftmost pixel in the top bit.
// Width is 8 or 16 pixels. Returns false when the font has no glyph.
using GlyphLookup = bool (*)(char32_t code, std::uint16_t rows[16], int& width);

// Writes 640 x 400 RGB bytes (row after row) into rgb.
void RenderScreen(std::uint8_t* rgb, GlyphLookup glyphs);
