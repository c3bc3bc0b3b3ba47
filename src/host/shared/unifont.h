// The glyphs of the text layer, from GNU Unifont's Japanese-shaped hex file.
#pragma once

#include <cstdint>

// A GlyphLookup (machine/screen_render.h) over unifont_jp.hex (or unifont.hex).
bool UnifontGlyph(char32_t code, std::uint16_t rows[16], int& width);
