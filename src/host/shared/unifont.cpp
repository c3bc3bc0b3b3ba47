// GNU Unifont glyphs for the text layer, read once from the hex file into
// one sorted index and one pool of glyph bytes.
#include "host/shared/unifont.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/posix/safe_file.h"

namespace {

constexpr const char* FontFiles[] = {
    "/usr/share/unifont/unifont_jp.hex",  // Japanese-shaped CJK glyphs
    "/usr/share/unifont/unifont.hex",
};

struct GlyphEntry {
  std::uint32_t Code;
  std::uint32_t Offset;  // into Pool
  bool Wide;             // 16 pixels (2 bytes a row) rather than 8
};

struct FontTable {
  std::vector<GlyphEntry> Entries;  // sorted by Code
  std::vector<std::uint8_t> Pool;   // 16 rows of 1 or 2 bytes per glyph
};

// The font files hold under 4 MB; one of more than 32 MiB is no font.
constexpr std::size_t FontFileLimit = 32u << 20;

bool ReadFile(const char* path, std::string& text) { return ReadRegularFile(path, FontFileLimit, text) == 0; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One "CODE:HEXBYTES" line with 32 (narrow) or 64 (wide) digits of glyph.
void AddLine(std::string_view line, FontTable& font) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 6) return;
  std::uint32_t code = 0;
  for (char c : line.substr(0, colon)) {
    if (HexDigit(c) < 0) return;
    code = code * 16 + static_cast<std::uint32_t>(HexDigit(c));
  }
  std::string_view digits = line.substr(colon + 1);
  while (!digits.empty() && (digits.back() == '\r' || digits.back() == ' ')) digits.remove_suffix(1);
  if (digits.size() != 32 && digits.size() != 64) return;
  for (char c : digits)
    if (HexDigit(c) < 0) return;
  GlyphEntry entry{code, static_cast<std::uint32_t>(font.Pool.size()), digits.size() == 64};
  for (std::size_t i = 0; i < digits.size(); i += 2)
    font.Pool.push_back(static_cast<std::uint8_t>(HexDigit(digits[i]) * 16 + HexDigit(digits[i + 1])));
  font.Entries.push_back(entry);
}

FontTable LoadFont() {
  FontTable font;
  std::string text;
  for (const char* path : FontFiles) {
    text.clear();
    if (ReadFile(path, text) && !text.empty()) break;
  }
  font.Pool.reserve(text.size() / 2);
  font.Entries.reserve(text.size() / 36);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    AddLine(std::string_view(text).substr(start, end - start), font);
    start = end + 1;
  }
  std::stable_sort(font.Entries.begin(), font.Entries.end(),
                   [](const GlyphEntry& a, const GlyphEntry& b) { return a.Code < b.Code; });
  return font;
}

const FontTable& Font() {
  static const FontTable font = LoadFont();
  return font;
}

}  // namespace

bool UnifontGlyph(char32_t code, std::uint16_t rows[16], int& width) {
  const FontTable& font = Font();
  auto found = std::lower_bound(font.Entries.begin(), font.Entries.end(), code,
                                [](const GlyphEntry& e, char32_t c) { return e.Code < c; });
  if (found == font.Entries.end() || found->Code != code) return false;
  const std::uint8_t* bytes = font.Pool.data() + found->Offset;
  for (int row = 0; row < 16; ++row)
    rows[row] = found->Wide ? static_cast<std::uint16_t>(bytes[2 * row] << 8 | bytes[2 * row + 1])
                            : static_cast<std::uint16_t>(bytes[row] << 8);
  width = found->Wide ? 16 : 8;
  return true;
}
