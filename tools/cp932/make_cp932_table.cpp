// Writes the code page 932 conversion tables as C++ source, asked of glibc's
// iconv "CP932" code by code: what each byte and each lead/trail pair reads
// as, and what each code point of the Basic Multilingual Plane is written as
// (glibc's own choice where several codes read as the same code point).
// Usage: make_cp932_table OUTPUT.cpp
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/posix/safe_file.h"
#include "machine/cp932_table.h"

namespace {

struct Result {
  std::size_t Consumed = 0;  // input bytes converted
  std::string Output;
  int Error = 0;  // errno of the stop, 0 when all of the input converted
};

Result Convert(iconv_t descriptor, std::string_view input) {
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char buffer[16];
  char* out = buffer;
  std::size_t outLeft = sizeof buffer;
  Result result;
  if (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) result.Error = errno;
  result.Consumed = input.size() - inLeft;
  result.Output.assign(buffer, static_cast<std::size_t>(out - buffer));
  return result;
}

std::string EncodeUtf8(char32_t code) {
  std::string bytes;
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | code >> 6);
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xE0 | code >> 12);
    bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
  return bytes;
}

// The one code point of a UTF-32LE output, or Cp932Unmapped when the output
// is not exactly one code point of the Basic Multilingual Plane.
std::uint16_t OneCodePoint(const std::string& utf32) {
  if (utf32.size() != 4) return Cp932Unmapped;
  auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(utf32[i])); };
  std::uint32_t code = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  return code < Cp932Unmapped ? static_cast<std::uint16_t>(code) : Cp932Unmapped;
}

struct Tables {
  std::uint16_t Singles[256];
  std::uint8_t LeadRows[256];
  std::vector<std::vector<std::uint16_t>> Pairs;  // Cp932TrailCount codes a row
  std::uint8_t ReversePages[256];
  std::vector<std::vector<std::uint16_t>> ReverseCodes;  // 256 codes a page
};

// A byte that converts alone is a single; one that iconv calls incomplete
// leads a pair. A mapped pair must read as one code point.
bool ReadForward(iconv_t descriptor, Tables& tables, std::string& problem) {
  for (int lead = 0; lead < 256; ++lead) {
    std::string single(1, static_cast<char>(lead));
    Result alone = Convert(descriptor, single);
    tables.Singles[lead] = alone.Error == 0 ? OneCodePoint(alone.Output) : Cp932Unmapped;
    tables.LeadRows[lead] = Cp932NotLead;
    if (alone.Error == 0 && tables.Singles[lead] == Cp932Unmapped) problem = "byte " + std::to_string(lead);
    if (alone.Error != EINVAL) continue;
    std::vector<std::uint16_t> row(Cp932TrailCount, Cp932Unmapped);
    for (int trail = 0; trail < 256; ++trail) {
      Result pair = Convert(descriptor, single + static_cast<char>(trail));
      if (pair.Consumed == 0) continue;
      std::uint16_t code = OneCodePoint(pair.Output);
      bool inRange = trail >= Cp932FirstTrail && trail < Cp932FirstTrail + Cp932TrailCount;
      if (pair.Error != 0 || pair.Consumed != 2 || code == Cp932Unmapped || !inRange) {
        problem = "pair " + std::to_string(lead) + " " + std::to_string(trail);
        continue;
      }
      row[trail - Cp932FirstTrail] = code;
    }
    tables.LeadRows[lead] = static_cast<std::uint8_t>(tables.Pairs.size());
    tables.Pairs.push_back(row);
  }
  if (tables.Pairs.size() >= Cp932NotLead) problem = "too many lead bytes";
  return problem.empty();
}

// The code that code is written as: one or two bytes back from iconv.
std::uint16_t CodeOf(iconv_t descriptor, char32_t code, std::string& problem) {
  if (code >= 0xD800 && code < 0xE000) return Cp932Unmapped;  // a surrogate has no UTF-8 form
  Result back = Convert(descriptor, EncodeUtf8(code));
  if (back.Error != 0) return Cp932Unmapped;
  const std::string& bytes = back.Output;
  auto byte = [&](int i) { return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[i])); };
  if (bytes.size() == 1) return byte(0);
  if (bytes.size() == 2 && byte(0) >= 0x80 && byte(0) < 0xFF) return static_cast<std::uint16_t>(byte(0) << 8 | byte(1));
  problem = "code point " + std::to_string(code);
  return Cp932Unmapped;
}

// Every code point of the Basic Multilingual Plane, page by page; a page
// without any code is left out.
bool ReadReverse(iconv_t descriptor, Tables& tables, std::string& problem) {
  for (char32_t page = 0; page < 256; ++page) {
    std::vector<std::uint16_t> codes(256);
    bool any = false;
    for (char32_t low = 0; low < 256; ++low) {
      codes[low] = CodeOf(descriptor, page << 8 | low, problem);
      any = any || codes[low] != Cp932Unmapped;
    }
    tables.ReversePages[page] = any ? static_cast<std::uint8_t>(tables.ReverseCodes.size()) : Cp932NoPage;
    if (any) tables.ReverseCodes.push_back(codes);
  }
  if (tables.ReverseCodes.size() >= Cp932NoPage) problem = "too many pages";
  return problem.empty();
}

void AppendNumbers(std::string& text, const std::uint16_t* values, std::size_t count) {
  char number[16];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(number, sizeof number, "0x%04X,%s", values[i], i % 12 == 11 ? "\n" : "");
    text += number;
  }
}

void AppendBytes(std::string& text, const std::uint8_t (&values)[256]) {
  for (int i = 0; i < 256; ++i) text += std::to_string(values[i]) + (i % 16 == 15 ? ",\n" : ",");
}

std::string Source(const Tables& tables) {
  std::string text =
      "// Generated by tools/cp932/make_cp932_table from glibc's iconv \"CP932\".\n"
      "#include \"machine/cp932_table.h\"\n\nconst std::uint16_t Cp932Singles[256] = {\n";
  AppendNumbers(text, tables.Singles, 256);
  text += "};\n\nconst std::uint8_t Cp932LeadRows[256] = {\n";
  AppendBytes(text, tables.LeadRows);
  text += "};\n\nconst std::uint16_t Cp932Pairs[][Cp932TrailCount] = {\n";
  for (const auto& row : tables.Pairs) {
    text += "{\n";
    AppendNumbers(text, row.data(), row.size());
    text += "},\n";
  }
  text += "};\n\nconst std::uint8_t Cp932ReversePages[256] = {\n";
  AppendBytes(text, tables.ReversePages);
  text += "};\n\nconst std::uint16_t Cp932ReverseCodes[][256] = {\n";
  for (const auto& page : tables.ReverseCodes) {
    text += "{\n";
    AppendNumbers(text, page.data(), page.size());
    text += "},\n";
  }
  text += "};\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cp932_table OUTPUT.cpp\n");
    return 2;
  }
  iconv_t forward = iconv_open("UTF-32LE", "CP932");
  iconv_t reverse = iconv_open("CP932", "UTF-8");
  if (forward == reinterpret_cast<iconv_t>(-1) || reverse == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "make_cp932_table: this C library's iconv has no CP932\n");
    return 1;
  }
  static Tables tables;
  std::string problem;
  bool read = ReadForward(forward, tables, problem) && ReadReverse(reverse, tables, problem);
  iconv_close(forward);
  iconv_close(reverse);
  if (!read) {
    std::fprintf(stderr, "make_cp932_table: iconv's CP932 does not fit the tables at %s\n", problem.c_str());
    return 1;
  }
  if (int error = SafeFileWriteWhole(argv[1], Source(tables)); error != 0) {
    std::fprintf(stderr, "make_cp932_table: %s: %s\n", argv[1], std::strerror(error));
    return 1;
  }
  return 0;
}
