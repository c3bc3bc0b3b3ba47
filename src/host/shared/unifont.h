// The glyphs of the text layer, from GNU Unifont's hex files: the installed
// Japanese-shaped font, or a font file that the host ships (such as the
// subset of the code page 932 glyphs that the browser build carries).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A hex file read into one sorted index and one pool of glyph bytes.
struct UnifontTable {
  struct Entry {
    std::uint32_t Code;
    std::uint32_t Offset;  // into Pool
    bool Wide;             // 16 pixels (2 bytes a row) rather than 8
  };
  std::vector<Entry> Entries;       // sorted by Code; the first line wins
  std::vector<std::uint8_t> Pool;   // 16 rows of 1 or 2 bytes per glyph
};

// Reads the "CODE:HEXDIGITS" lines of a hex file. False when it is no
// readable regular file of at most 16 MB or holds no glyph.
bool ReadUnifont(const std::string& path, UnifontTable& font);
// The installed font: unifont_jp.hex, else unifont.hex.
bool ReadInstalledUnifont(UnifontTable& font);
// A glyph of the table as a GlyphLookup (machine/screen_render.h) gives it.
bool FindUnifontGlyph(const UnifontTable& font, char32_t code, std::uint16_t rows[16], int& width);

// Makes UnifontGlyph draw from the hex file at path rather than the
// installed font; false, changing nothing, when it cannot be read.
bool UseUnifontFile(const std::string& path);
// A GlyphLookup over the font in use: the installed one unless a host chose
// another with UseUnifontFile.
bool UnifontGlyph(char32_t code, std::uint16_t rows[16], int& width);
