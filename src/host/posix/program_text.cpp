#include "host/posix/program_text.h"

#include <cstdint>

#include "machine/sjis.h"

namespace {

std::size_t SequenceLength(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The bytes at the end that begin a UTF-8 character and stop before its end.
std::size_t UnfinishedTail(std::string_view text) {
  for (std::size_t k = 1; k <= 3 && k <= text.size(); ++k) {
    auto byte = static_cast<std::uint8_t>(text[text.size() - k]);
    if ((byte & 0xC0) == 0x80) continue;
    return SequenceLength(byte) > k ? k : 0;
  }
  return 0;
}

bool WellFormedUtf8(std::string_view text) {
  while (!text.empty()) {
    std::size_t length = ReadUtf8Char(text).Length;
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

}  // namespace

// Each line is told apart by itself, so that a program's UTF-8 and a
// Shift-JIS file it prints can follow one another.
std::string ProgramText::Take(std::string_view bytes) {
  std::string text = held_ + std::string(bytes);
  held_.clear();
  std::string out;
  std::string_view rest = text;
  for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
    out += Line(rest.substr(0, end + 1));
    rest.remove_prefix(end + 1);
  }
  std::size_t tail = UnfinishedTail(rest);
  std::string_view whole = rest.substr(0, rest.size() - tail);
  if (!WellFormedUtf8(whole)) return out + Line(rest);
  held_ = std::string(rest.substr(whole.size()));
  return out + Line(whole);
}

std::string ProgramText::Line(std::string_view line) {
  return WithCarriageReturns(WellFormedUtf8(line) ? Utf8ToSjis(line) : std::string(line));
}

std::string ProgramText::Finish() {
  std::string rest = WithCarriageReturns(held_);
  held_.clear();
  return rest;
}

// A line feed is never part of a double-byte character (trail bytes are
// 40h and up), so it can be found in either encoding.
std::string ProgramText::WithCarriageReturns(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    if (c == '\n' && !afterCr_) out += '\r';
    out += c;
    afterCr_ = c == '\r';
  }
  return out;
}
