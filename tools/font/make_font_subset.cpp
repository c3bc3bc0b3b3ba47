// Writes the glyphs that code page 932 text can show (every code point a
// byte or a lead/trail pair reads as, and U+FFFD for those that read as
// none), taken from the installed Unifont, as a hex file in Unifont's own
// form: the font that a build without the installed Unifont carries.
// Usage: make_font_subset OUTPUT.hex
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "host/posix/safe_file.h"
#include "host/shared/unifont.h"
#include "machine/sjis.h"

namespace {

std::set<char32_t> ShownCodePoints() {
  std::set<char32_t> codes;
  for (int lead = 0; lead < 256; ++lead) {
    auto byte = static_cast<std::uint8_t>(lead);
    if (!IsSjisLeadByte(byte)) {
      codes.insert(SjisCharToUnicode(byte, 0));
      continue;
    }
    for (int trail = 0; trail < 256; ++trail) codes.insert(SjisCharToUnicode(byte, static_cast<std::uint8_t>(trail)));
  }
  return codes;
}

// "CODE:DIGITS", 2 digits a row for a narrow glyph, 4 for a wide one.
std::string GlyphLine(char32_t code, const std::uint16_t rows[16], int width) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X:", static_cast<unsigned>(code));
  std::string line = text;
  for (int row = 0; row < 16; ++row) {
    if (width == 16)
      std::snprintf(text, sizeof text, "%04X", rows[row]);
    else
      std::snprintf(text, sizeof text, "%02X", rows[row] >> 8);
    line += text;
  }
  return line + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_font_subset OUTPUT.hex\n");
    return 2;
  }
  UnifontTable font;
  if (!ReadInstalledUnifont(font)) {
    std::fprintf(stderr, "make_font_subset: no Unifont hex file in /usr/share/unifont\n");
    return 1;
  }
  std::string text;
  std::uint16_t rows[16];
  int width = 0;
  for (char32_t code : ShownCodePoints())
    if (FindUnifontGlyph(font, code, rows, width)) text += GlyphLine(code, rows, width);
  if (int error = SafeFileWriteWhole(argv[1], text); error != 0) {
    std::fprintf(stderr, "make_font_subset: %s: %s\n", argv[1], std::strerror(error));
    return 1;
  }
  return 0;
}
