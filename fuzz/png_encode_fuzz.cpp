// libFuzzer target: arbitrary bytes as a PNG through `pitool encode` (its
// PNG reader and the encoder), with the options the last byte picks. The
// chunks' checksums are set right first, so that changed bytes reach the
// reader instead of its checksum test. A picture it converts must come back
// through `pitool decode` with the same size and indices, each palette colour
// the nearest the machine shows; one it refuses must leave no file behind.
// After a finding the PNG as pitool read it (checksums set) stays in
// /tmp/pxavu-png-fuzz-PID.png: that file is the reproducer to keep in
// tests/data/png_encode_crashers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <zlib.h>

#include "machine/shown_colour.h"
#include "pitool_png.h"
#include "pitool_session.h"

namespace {

// Larger pictures take long under the sanitizers and reach no code that
// smaller ones do not.
constexpr std::uint64_t MaxPixels = 1 << 18;

std::uint32_t BigEndian(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

// The size the header claims, when the bytes start like a PNG's.
bool TooLarge(const std::uint8_t* data, std::size_t size) {
  if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  return static_cast<std::uint64_t>(BigEndian(data + 16)) * BigEndian(data + 20) > MaxPixels;
}

// The bytes with the checksum of every whole chunk after the signature
// computed afresh.
std::vector<std::uint8_t> WithChunkChecksums(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  for (std::size_t at = 8; at + 12 <= size;) {
    std::uint32_t length = BigEndian(data + at);
    if (length > size - at - 12) break;
    std::uint32_t sum = static_cast<std::uint32_t>(crc32(0, data + at + 4, length + 4));
    for (int i = 0; i < 4; ++i) bytes[at + 8 + length + i] = static_cast<std::uint8_t>(sum >> (24 - 8 * i));
    at += 12 + length;
  }
  return bytes;
}

std::vector<std::string> EncodeArguments(const std::uint8_t* data, std::size_t size, const std::string& in,
                                         const std::string& out) {
  std::vector<std::string> args = {in, out};
  switch (size > 0 ? data[size - 1] & 3 : 0) {
    case 1: args.push_back("--default-palette"); break;
    case 2: args.insert(args.end(), {"--aspect", "--position", "3,5"}); break;
    case 3: args.insert(args.end(), {"--comment", "fuzz"}); break;
    default: break;
  }
  return args;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The converted picture read back through the decoder.
std::string CheckRoundTrip(const std::string& in, const std::string& out, const std::string& back,
                           bool defaultPalette) {
  PngPicture original, decoded;
  std::string reason;
  if (!ReadPngPicture(in, original, reason)) return "converted a PNG it cannot read again: " + reason;
  if (RunDecode({out, back}) != ExitOk) return "cannot decode what it encoded";
  if (!ReadPngPicture(back, decoded, reason)) return "cannot read the decoded PNG: " + reason;
  if (decoded.Width != original.Width || decoded.Height != original.Height) return "size changed";
  if (decoded.Indices != original.Indices) return "pixels changed";
  if (defaultPalette) return "";
  // Each colour comes back as the nearest the machine shows.
  for (int i = 0; i < 48; ++i) {
    if (decoded.Palette[i] != ShownComponent(PaletteByteNearest(original.Palette[i]))) return "palette changed";
  }
  return "";
}

std::string EncodeCase(const std::uint8_t* data, std::size_t size) {
  static const std::string stem = "/tmp/pxavu-png-fuzz-" + std::to_string(getpid());
  static const std::string in = stem + ".png", out = stem + ".pi", back = stem + "-back.png";
  FILE* file = std::fopen(in.c_str(), "wb");
  if (file == nullptr) return "cannot write " + in;
  std::vector<std::uint8_t> bytes = WithChunkChecksums(data, size);
  if (size > 0) std::fwrite(bytes.data(), 1, size, file);
  std::fclose(file);
  std::vector<std::string> args = EncodeArguments(data, size, in, out);
  std::cerr.setstate(std::ios::failbit);  // pitool's refusals would flood the log
  int code = RunEncode(args);
  std::string problem;
  if (code == ExitOk) {
    problem = CheckRoundTrip(in, out, back, args.size() == 3 && args[2] == "--default-palette");
  } else if (code != ExitBadInput) {
    problem = "exit code " + std::to_string(code);
  } else if (Exists(out)) {
    problem = "a refused PNG left " + out;
  }
  std::cerr.clear();
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::remove(back.c_str());
  return problem;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (TooLarge(data, size)) return -1;
  std::string problem = EncodeCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "png encode: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
