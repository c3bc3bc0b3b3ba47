// PNG files for pitool through libpng: a picture of up to 16 colours read
// into colour indices and a palette, and PNGs written row by row into a
// temporary file that replaces the target only once complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

#include "host/posix/safe_file.h"

// A PNG as sixteen-colour indices.
struct PngPicture {
  std::uint32_t Width = 0, Height = 0;
  std::vector<std::uint8_t> Indices;  // one byte per pixel, 0..15
  std::uint8_t Palette[48] = {};
};

// Reads path (a regular file only); an indexed PNG keeps its indices and
// palette entries, any other gets indices in order of first appearance.
// False with a reason.
bool ReadPngPicture(const std::string& path, PngPicture& picture, std::string& reason);

// A PNG being written: indexed 4-bit with a 16-entry palette, or 8-bit RGB.
struct PngWriter {
  SafeFile File;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  std::uint32_t Width = 0;
  std::vector<std::uint8_t> Row;      // the packed row
  std::vector<std::uint8_t> Pending;  // bytes not yet written to the file
  std::string Reason;                 // what went wrong, in the user's words
};

// Begins the output file; false with a reason.
bool PngOpen(PngWriter& writer, const std::string& path);
// Writes the header: with a palette (48 bytes) an indexed 4-bit PNG, with
// nullptr an 8-bit RGB one.
bool PngStart(PngWriter& writer, std::uint32_t width, std::uint32_t height, const std::uint8_t* palette);
// Writes one row of Width colour indices (indexed PNGs).
bool PngWriteRow(PngWriter& writer, const std::uint8_t* indices, unsigned indexShift);
// Writes one row of Width red, green, blue triples (RGB PNGs).
bool PngWriteRgbRow(PngWriter& writer, const std::uint8_t* rgb);
// Ends the PNG and renames the file over its target.
bool PngFinish(PngWriter& writer);
// Frees everything; a file not finished is removed and its target left as
// it was.
void PngClose(PngWriter& writer);
