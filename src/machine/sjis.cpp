// Code page 932 conversions through the tables generated from glibc's iconv
// "CP932" (machine/cp932_table.h): 5Ch stays the backslash and the NEC and
// IBM rows convert, in every build alike.
#include "machine/sjis.h"

#include "machine/cp932_table.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;
// The UTF-8 form of Replacement: 0xFFFD splits into the bit groups 0F, 3F and 3D, which give EF,
// BF and BD.
constexpr char Utf8Replacement[] = "\xEF\xBF\xBD";

// A character read from the front of a string; Length 0 when none converts.
struct Character {
  char32_t Code = 0;
  // Length rather than Code tells failure, because a NUL byte is a real character with Code 0.
  std::size_t Length = 0;
};

// The range takes in 5Ch, the backslash, and the ASCII letters, so a byte's meaning depends on
// whether a lead byte stands before it.
bool IsTrailByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the UTF-8 sequence that byte starts (1 for a stray byte).
std::size_t Utf8Length(std::uint8_t byte) {
  if (byte >= 0xF0 && byte <= 0xF4) return 4;
  if (byte >= 0xE0) return byte <= 0xEF ? 3 : 1;
  // C0h and C1h could only begin overlong forms of ASCII, so they count as stray, as the
  // continuation bytes 80h..BFh do.
  if (byte >= 0xC2) return 2;
  return 1;
}

std::uint8_t ByteAt(std::string_view text, std::size_t i) { return static_cast<std::uint8_t>(text[i]); }

// Needs at least one byte. The lead's table row decides between a single byte and a pair; a pair
// cut off by the end of the string does not convert.
Character ReadSjis(std::string_view sjis) {
  std::uint8_t lead = ByteAt(sjis, 0);
  std::uint8_t row = Cp932LeadRows[lead];
  std::uint16_t code = Cp932Singles[lead];
  std::size_t length = 1;
  if (row != Cp932NotLead) {
    if (sjis.size() < 2) return {};
    // Signed, so that a trail below the first table column turns negative and is caught before it
    // indexes the table.
    int column = ByteAt(sjis, 1) - Cp932FirstTrail;
    if (column < 0 || column >= Cp932TrailCount) return {};
    code = Cp932Pairs[row][column];
    length = 2;
  }
  if (code == Cp932Unmapped) return {};
  return {code, length};
}

// One well-formed UTF-8 character: shortest form, no surrogates, at most
// U+10FFFF, as iconv accepts it.
Character ReadUtf8(std::string_view utf8) {
  std::uint8_t lead = ByteAt(utf8, 0);
  std::size_t length = Utf8Length(lead);
  if (lead < 0x80) return {lead, 1};
  if (length == 1 || utf8.size() < length) return {};
  // Drops the length marker of the lead: the mask is 1Fh, 0Fh or 07h for two, three or four bytes.
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(ByteAt(utf8, i))) return {};
    code = code << 6 | (ByteAt(utf8, i) & 0x3F);
  }
  // The smallest code point that needs this length. E0 80 80 decodes to 0, below 800h, and is
  // refused as overlong.
  char32_t lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return {};
  return {code, length};
}

// The code page 932 bytes of a code point, or false when it has none.
bool AppendSjis(std::string& output, char32_t code) {
  // The range test must come first, since it keeps the page index within 0..255. Nothing is
  // appended on any false return, so the caller can add its own substitute.
  if (code > 0xFFFF || Cp932ReversePages[code >> 8] == Cp932NoPage) return false;
  std::uint16_t sjis = Cp932ReverseCodes[Cp932ReversePages[code >> 8]][code & 0xFF];
  if (sjis == Cp932Unmapped) return false;
  if (sjis > 0xFF) output += static_cast<char>(sjis >> 8);
  output += static_cast<char>(sjis & 0xFF);
  return true;
}

// An unmapped double-byte pair counts as one character.
std::size_t SjisSkip(std::string_view rest) {
  if (rest.size() >= 2 && IsSjisLeadByte(ByteAt(rest, 0)) && IsTrailByte(ByteAt(rest, 1))) return 2;
  return 1;
}

// A whole character, or a broken sequence up to the first byte that cannot
// continue it.
std::size_t Utf8Skip(std::string_view rest) {
  // Counts at least one byte, so the caller's loop moves on. For E3 81 41 it returns 2, and the
  // 41h is then read afresh as a letter.
  std::size_t length = Utf8Length(ByteAt(rest, 0));
  std::size_t count = 1;
  while (count < length && count < rest.size() && IsContinuation(ByteAt(rest, count))) ++count;
  return count;
}

}  // namespace

bool IsSjisLeadByte(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

char32_t SjisCharToUnicode(std::uint8_t lead, std::uint8_t trail) {
  char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  // For a single-byte character the view leaves trail out, so its value does not matter.
  std::string_view sjis(bytes, IsSjisLeadByte(lead) ? 2 : 1);
  Character character = ReadSjis(sjis);
  return character.Length == sjis.size() ? character.Code : Replacement;
}

void AppendUtf8(std::string& output, char32_t code) {
  if (code < 0x80) {
    output += static_cast<char>(code);
    return;
  }
  if (code < 0x800) {
    output += static_cast<char>(0xC0 | code >> 6);
  } else if (code < 0x10000) {
    output += static_cast<char>(0xE0 | code >> 12);
  } else {
    output += static_cast<char>(0xF0 | code >> 18);
    output += static_cast<char>(0x80 | (code >> 12 & 0x3F));
  }
  // The two-byte form skips this middle byte. U+3042 takes the three-byte way: E3, then 81 here,
  // then 82.
  if (code >= 0x800) output += static_cast<char>(0x80 | (code >> 6 & 0x3F));
  output += static_cast<char>(0x80 | (code & 0x3F));
}

Utf8Char ReadUtf8Char(std::string_view utf8) {
  if (utf8.empty()) return {};
  Character character = ReadUtf8(utf8);
  return {character.Code, character.Length};
}

std::string SjisToUtf8(std::string_view sjis) {
  std::string output;
  // A pair grows from two bytes to at most three. Single bytes can grow more, and the string then
  // enlarges itself.
  output.reserve(sjis.size() * 3 / 2);
  while (!sjis.empty()) {
    Character character = ReadSjis(sjis);
    std::size_t used = character.Length;
    if (used == 0) {
      output += Utf8Replacement;
      used = SjisSkip(sjis);
    } else {
      AppendUtf8(output, character.Code);
    }
    sjis.remove_prefix(used);
  }
  return output;
}

std::string Utf8ToSjis(std::string_view utf8) {
  std::string output;
  output.reserve(utf8.size());
  while (!utf8.empty()) {
    Character character = ReadUtf8(utf8);
    std::size_t used = character.Length;
    // The test itself appends the converted bytes; only when it fails is one question mark written
    // for the whole skipped sequence.
    if (used == 0 || !AppendSjis(output, character.Code)) {
      output += '?';
      used = Utf8Skip(utf8);
    }
    utf8.remove_prefix(used);
  }
  return output;
}

std::vector<std::string> SplitDosPath(std::string_view path, bool sjis) {
  std::vector<std::string> components;
  std::string current;
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    // A pair is copied whole, so a 5Ch trail, as in 83 5C, does not split the name. Without sjis
    // every byte is tested alone, which suits UTF-8, whose multi-byte sequences hold no byte below
    // 80h.
    if (sjis && IsSjisLeadByte(ByteAt(path, i)) && i + 1 < path.size()) {
      current += c;
      current += path[++i];
    } else if (c == '\\' || c == '/') {
      // Empty components are dropped, so leading, doubled and closing separators leave no trace in
      // the result.
      if (!current.empty()) components.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) components.push_back(std::move(current));
  return components;
}

std::string SjisAsciiUpper(std::string_view sjis) {
  std::string upper(sjis);
  for (std::size_t i = 0; i < upper.size(); ++i) {
    std::uint8_t byte = ByteAt(upper, i);
    if (IsSjisLeadByte(byte)) {
      // Steps over the trail, which may look like a small letter: 83 61 would otherwise become 83
      // 41, another character.
      ++i;
    } else if (byte >= 'a' && byte <= 'z') {
      upper[i] = static_cast<char>(byte - 'a' + 'A');
    }
  }
  return upper;
}
