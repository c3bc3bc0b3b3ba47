// PNG files for pitool through libpng: a picture of up to 16 colours read
// into colour indices and a palette, and indexed 4-bit PNGs written row by
// row.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

// A PNG as sixteen-colour indices.
struct PngPicture {
  std::uint32_t Width = 0, Height = 0;
  std::vector<std::uint8_t> Indices;  // one byte per pixel, 0..15
  std::uint8_t Palette[48] = {};
};

// Reads path; an indexed PNG keeps its indices and palette entries, any
// other gets indices in order of first appearance. False with a reason.
bool ReadPngPicture(const std::string& path, PngPicture& picture, std::string& reason);

// An indexed 4-bit PNG being written.
struct PngWriter {
  std::FILE* File = nullptr;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  std::uint32_t Width = 0;
  std::vector<std::uint8_t> Row;  // the packed row
  std::string Reason;             // libpng's message after a failure
};

// Opens path for writing; false with a reason.
bool PngOpen(PngWriter& writer, const std::string& path);
// Writes the header and the 16-entry palette.
bool PngStart(PngWriter& writer, std::uint32_t width, std::uint32_t height, const std::uint8_t palette[48]);
// Writes one row of Width colour indices.
bool PngWriteRow(PngWriter& writer, const std::uint8_t* indices, unsigned indexShift);
bool PngFinish(PngWriter& writer);
// Frees everything and closes the file (also after a failure); false when
// closing the file failed.
bool PngClose(PngWriter& writer);
