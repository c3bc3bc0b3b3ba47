// GNU Unifont hex files read once into memory: the installed font by
// default, or the file a host names.
#include "host/shared/unifont.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

// Tried in this order; the first file that yields at least one glyph is used.
constexpr const char* InstalledFiles[] = {
    "/usr/share/unifont/unifont_jp.hex",  // Japanese-shaped CJK glyphs
    "/usr/share/unifont/unifont.hex",
};
constexpr std::size_t MaxFontBytes = 16 << 20;  // the full font is under 4 MB
constexpr std::size_t ChunkBytes = 65536;

// The whole regular file at path, at most MaxFontBytes, read in chunks from
// the heap (a web build's stack is only 64 KB).
bool ReadFontFile(const std::string& path, std::string& text) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the regular-file check
  // then turns it away.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  auto chunk = std::make_unique<char[]>(ChunkBytes);
  while (ok) {
    ssize_t got = read(fd, chunk.get(), ChunkBytes);
    if (got <= 0) {
      // Zero is the end of the file, while a negative result is a read error and fails the whole
      // read.
      ok = got == 0;
      break;
    }
    text.append(chunk.get(), static_cast<std::size_t>(got));
    // Checked after each chunk, so the text passes the limit by at most one chunk before the loop
    // stops.
    ok = text.size() <= MaxFontBytes;
  }
  close(fd);
  return ok;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One "CODE:HEXBYTES" line with 32 (narrow) or 64 (wide) digits of glyph.
void AddLine(std::string_view line, UnifontTable& font) {
  std::size_t colon = line.find(':');
  // One to six digits are accepted, so the code fits in 24 bits and cannot overflow.
  if (colon == std::string_view::npos || colon == 0 || colon > 6) return;
  std::uint32_t code = 0;
  for (char c : line.substr(0, colon)) {
    if (HexDigit(c) < 0) return;
    code = code * 16 + static_cast<std::uint32_t>(HexDigit(c));
  }
  std::string_view digits = line.substr(colon + 1);
  while (!digits.empty() && (digits.back() == '\r' || digits.back() == ' ')) digits.remove_suffix(1);
  if (digits.size() != 32 && digits.size() != 64) return;
  // Every digit is checked before the pool is touched, so a bad line leaves no partial glyph
  // behind.
  for (char c : digits)
    if (HexDigit(c) < 0) return;
  // The offset is taken before the bytes are appended and so points at the glyph's first one. 32
  // digits add 16 bytes, 64 digits add 32.
  UnifontTable::Entry entry{code, static_cast<std::uint32_t>(font.Pool.size()), digits.size() == 64};
  for (std::size_t i = 0; i < digits.size(); i += 2)
    font.Pool.push_back(static_cast<std::uint8_t>(HexDigit(digits[i]) * 16 + HexDigit(digits[i + 1])));
  font.Entries.push_back(entry);
}

struct FontChoice {
  UnifontTable Font;
  bool Read = false;  // the installed font is read at the first glyph asked for
};

FontChoice& Choice() {
  static FontChoice choice;
  return choice;
}

const UnifontTable& FontInUse() {
  FontChoice& choice = Choice();
  // Read is set even when no installed font was found, so the files are not tried again for every
  // glyph; lookups in the empty table then simply fail.
  if (!choice.Read) ReadInstalledUnifont(choice.Font);
  choice.Read = true;
  return choice.Font;
}

}  // namespace

bool ReadUnifont(const std::string& path, UnifontTable& font) {
  std::string text;
  if (!ReadFontFile(path, text)) return false;
  // Built apart and moved into font only at the end, so a failure leaves the caller's table as it
  // was.
  UnifontTable read;
  // Two digits make one byte, so half the text's size is enough for the pool.
  read.Pool.reserve(text.size() / 2);
  read.Entries.reserve(text.size() / 36);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its newline; start then passes the end of the text and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    AddLine(std::string_view(text).substr(start, end - start), read);
    start = end + 1;
  }
  if (read.Entries.empty()) return false;
  // The sort must be stable: lines with the same code keep their file order, and lower_bound then
  // finds the first of them.
  std::stable_sort(read.Entries.begin(), read.Entries.end(),
                   [](const UnifontTable::Entry& a, const UnifontTable::Entry& b) { return a.Code < b.Code; });
  font = std::move(read);
  return true;
}

bool ReadInstalledUnifont(UnifontTable& font) {
  for (const char* path : InstalledFiles)
    if (ReadUnifont(path, font)) return true;
  return false;
}

bool FindUnifontGlyph(const UnifontTable& font, char32_t code, std::uint16_t rows[16], int& width) {
  auto found = std::lower_bound(font.Entries.begin(), font.Entries.end(), code,
                                [](const UnifontTable::Entry& e, char32_t c) { return e.Code < c; });
  if (found == font.Entries.end() || found->Code != code) return false;
  const std::uint8_t* bytes = font.Pool.data() + found->Offset;
  // Both widths put the leftmost pixel in bit 15: a narrow byte 0x18 becomes 0x1800, and the wide
  // pair 0x12, 0x34 becomes 0x1234.
  for (int row = 0; row < 16; ++row)
    rows[row] = found->Wide ? static_cast<std::uint16_t>(bytes[2 * row] << 8 | bytes[2 * row + 1])
                            : static_cast<std::uint16_t>(bytes[row] << 8);
  width = found->Wide ? 16 : 8;
  return true;
}

bool UseUnifontFile(const std::string& path) {
  UnifontTable font;
  if (!ReadUnifont(path, font)) return false;
  Choice().Font = std::move(font);
  // Without this, the next glyph asked for would make FontInUse read the installed font over the
  // chosen one.
  Choice().Read = true;
  return true;
}

bool UnifontGlyph(char32_t code, std::uint16_t rows[16], int& width) {
  return FindUnifontGlyph(FontInUse(), code, rows, width);
}
