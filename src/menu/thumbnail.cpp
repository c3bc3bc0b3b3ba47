// Thumbnails: the picture on the hidden page reduced to a 128x80 cell by
// taking every fifth pixel of every fifth line, each sample dithered to the
// eight basic colours, pixel by pixel through the screen memory's plane
// register.
#include "menu/index_picture.h"

#include "base/data_area.h"
#include "machine/machine.h"
#include "present/picture_show.h"

const std::uint8_t DitherMatrix[4][4] = {
    {1, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 2, 9},
    {14, 7, 13, 5},
};

namespace {

constexpr int ThumbnailWidth = 128;
constexpr int ThumbnailHeight = 80;
constexpr int SampleStep = 5;

// Plane register values: bits 6-7 the plane that reads return, bits 0-3 the
// planes that writes reach.
constexpr std::uint8_t ReadPlane(int plane) { return static_cast<std::uint8_t>(plane * 0x40); }
constexpr std::uint8_t ReadWritePlane(int plane) {
  return static_cast<std::uint8_t>(plane * 0x40 + (1 << plane));
}

std::uint16_t PixelOffset(std::int16_t x, std::int16_t y) {
  return static_cast<std::uint16_t>(y * BytesPerLine + x / 8);
}
std::uint8_t PixelMask(std::int16_t x) { return static_cast<std::uint8_t>(0x80 >> (x % 8)); }

// The thumbnail colour of palette entry `colour` against threshold t: bit 0
// blue, bit 1 red, bit 2 green, each set when that component's intensity
// level (its upper four bits) is above the threshold.
std::uint8_t DitheredColour(const std::uint8_t* palette, std::uint8_t colour, std::uint8_t threshold) {
  const std::uint8_t* entry = palette + colour * 3;
  std::uint8_t result = 0;
  if ((entry[2] >> 4) > threshold) result |= 1;
  if ((entry[0] >> 4) > threshold) result |= 2;
  if ((entry[1] >> 4) > threshold) result |= 4;
  return result;
}

}  // namespace

std::uint8_t GetPixel(std::int16_t x, std::int16_t y) {
  std::uint16_t offset = PixelOffset(x, y);
  std::uint8_t mask = PixelMask(x);
  std::uint8_t colour = 0;
  for (int plane = 0; plane < PlaneCount; ++plane) {
    ScreenSetPlaneRegister(ReadPlane(plane));
    if (ScreenReadByte(offset) & mask) colour |= static_cast<std::uint8_t>(1 << plane);
  }
  return colour;
}

void PutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour) {
  std::uint16_t offset = PixelOffset(x, y);
  std::uint8_t mask = PixelMask(x);
  for (int plane = 0; plane < PlaneCount; ++plane) {
    ScreenSetPlaneRegister(ReadWritePlane(plane));
    std::uint8_t value = static_cast<std::uint8_t>(ScreenReadByte(offset) & ~mask);
    if (colour & (1 << plane)) value |= mask;
    ScreenWriteByte(offset, value);
  }
}

void MakeThumbnail(std::int16_t cellX, std::int16_t cellY) {
  for (int row = 0; row < ThumbnailHeight; ++row) {
    for (int column = 0; column < ThumbnailWidth; ++column) {
      SelectDrawPage(GraphicsPage ^ 1);
      std::uint8_t sample = GetPixel(static_cast<std::int16_t>(SampleStep * column),
                                     static_cast<std::int16_t>(SampleStep * row));
      std::uint8_t threshold = DitherMatrix[row % 4][column % 4];
      std::uint8_t colour = DitheredColour(CurrentPalette, sample, threshold);
      SelectDrawPage(GraphicsPage);
      PutPixel(static_cast<std::int16_t>(cellX + column), static_cast<std::int16_t>(cellY + row), colour);
    }
  }
}
