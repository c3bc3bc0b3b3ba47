/*
 * Converts text between code page 932 and UTF-8 through iconv, putting a replacement in the output
 * where a piece of the input cannot be converted. Each direction has one descriptor, opened on
 * first use and kept for the life of the process. Convert runs the loop for both directions and
 * resets the shared descriptor first. The conversions do not look for a failed open, so
 * IconvHasCp932 has to return true before they are called.
 */
#include "machine/iconv_cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "machine/sjis.h"

namespace {

iconv_t FromSjisToUtf8() {
  static iconv_t descriptor = iconv_open("UTF-8", "CP932");
  return descriptor;
}

iconv_t FromUtf8ToSjis() {
  static iconv_t descriptor = iconv_open("CP932", "UTF-8");
  return descriptor;
}

bool IsTrailByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// Bytes that cannot start a sequence (80h..C1h, F5h and above) count as length 1, so a caller
// always moves on by at least one byte.
std::size_t Utf8Length(std::uint8_t byte) {
  if (byte >= 0xF0 && byte <= 0xF4) return 4;
  if (byte >= 0xE0) return byte <= 0xEF ? 3 : 1;
  if (byte >= 0xC2) return 2;
  return 1;
}

// All of input through iconv; an unconvertible piece is skipped by
// skip(remaining input) bytes and replaced by `replacement`.
template <typename Skip>
std::string Convert(iconv_t descriptor, std::string_view input, std::string_view replacement, Skip skip) {
  std::string output;
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char chunk[256];
  while (inLeft > 0) {
    char* out = chunk;
    std::size_t outLeft = sizeof chunk;
    std::size_t done = iconv(descriptor, &in, &inLeft, &out, &outLeft);
    int error = done == static_cast<std::size_t>(-1) ? errno : 0;
    output.append(chunk, static_cast<std::size_t>(out - chunk));
    // EILSEQ is an invalid sequence, EINVAL one cut off by the end of the input. Both leave `in`
    // at the offending piece, so rest[0] exists in skip. E2BIG only means that the chunk is full,
    // and the loop goes round with an empty one.
    if (error == EILSEQ || error == EINVAL) {
      std::size_t count = skip(std::string_view(in, inLeft));
      in += count;
      inLeft -= count;
      output.append(replacement);
      iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    } else if (error != 0 && error != E2BIG) {
      break;
    }
  }
  return output;
}

std::size_t SjisSkip(std::string_view rest) {
  auto lead = static_cast<std::uint8_t>(rest[0]);
  if (rest.size() >= 2 && IsSjisLeadByte(lead) && IsTrailByte(static_cast<std::uint8_t>(rest[1]))) return 2;
  return 1;
}

// Skips the lead byte and only those continuation bytes that really follow: for E3h 81h 41h the
// count is 2, and the 41h is still converted as "A".
std::size_t Utf8Skip(std::string_view rest) {
  std::size_t length = Utf8Length(static_cast<std::uint8_t>(rest[0]));
  std::size_t count = 1;
  while (count < length && count < rest.size() && (rest[count] & 0xC0) == 0x80) ++count;
  return count;
}

// Gives FFFDh unless the text is exactly one character. E8h A1h A8h: the lead leaves 8, then 8 <<
// 6 | 21h = 221h, then 221h << 6 | 28h = 8868h.
char32_t DecodeUtf8(std::string_view utf8) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
  if (utf8.empty()) return 0xFFFD;
  std::size_t length = Utf8Length(byte(0));
  if (length != utf8.size()) return 0xFFFD;
  if (length == 1) return byte(0) < 0x80 ? byte(0) : 0xFFFD;
  char32_t code = byte(0) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (byte(i) & 0x3F);
  return code;
}

}  // namespace

bool IconvHasCp932() {
  return FromSjisToUtf8() != reinterpret_cast<iconv_t>(-1) && FromUtf8ToSjis() != reinterpret_cast<iconv_t>(-1);
}

std::string IconvSjisToUtf8(std::string_view sjis) {
  return Convert(FromSjisToUtf8(), sjis, "\xEF\xBF\xBD", SjisSkip);
}

char32_t IconvSjisCharToUnicode(unsigned char lead, unsigned char trail) {
  char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  std::string_view sjis(bytes, IsSjisLeadByte(lead) ? 2 : 1);
  if (sjis.size() == 2 && !IsTrailByte(trail)) return 0xFFFD;
  return DecodeUtf8(IconvSjisToUtf8(sjis));
}

std::string IconvUtf8ToSjis(std::string_view utf8) { return Convert(FromUtf8ToSjis(), utf8, "?", Utf8Skip); }
