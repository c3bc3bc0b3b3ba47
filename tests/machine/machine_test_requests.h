// Request blocks and plane buffers for the graphics tests, built byte by byte.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/machine.h"

inline constexpr std::uint16_t TestSegment = 0x0100;

inline void PutWord(std::uint8_t* bytes, int at, int value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Buffer offset, segment, an unused word, x1, y1, x2, y2.
inline std::array<std::uint8_t, 14> BlockRequest(std::uint16_t offset, int x1, int y1, int x2, int y2,
                                                 std::uint16_t segment = TestSegment) {
  std::array<std::uint8_t, 14> request{};
  PutWord(request.data(), 0, offset);
  PutWord(request.data(), 2, segment);
  PutWord(request.data(), 4, GraphicsPutToken());
  PutWord(request.data(), 6, x1);
  PutWord(request.data(), 8, y1);
  PutWord(request.data(), 10, x2);
  PutWord(request.data(), 12, y2);
  return request;
}

// Plane rows of a width x height block: planes 0..3 one after another, each
// row ceil(width / 8) bytes, leftmost pixel in bit 7.
template <typename ColourOf>
std::vector<std::uint8_t> PlaneBuffer(int width, int height, ColourOf colourOf) {
  int rowBytes = (width + 7) / 8;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(4 * height * rowBytes), 0);
  for (int plane = 0; plane < 4; ++plane)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if ((colourOf(x, y) >> plane) & 1)
          buffer[(plane * height + y) * rowBytes + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  return buffer;
}

// The colour of pixel (x, y) of a plane buffer made as above.
inline int BufferColour(const std::uint8_t* buffer, int width, int height, int x, int y) {
  int rowBytes = (width + 7) / 8;
  int colour = 0;
  for (int plane = 0; plane < 4; ++plane)
    colour |= ((buffer[(plane * height + y) * rowBytes + x / 8] >> (7 - x % 8)) & 1) << plane;
  return colour;
}

// Fills the drawing page with one colour through the plane register.
inline void FillDrawPage(int colour) {
  for (int plane = 0; plane < 4; ++plane) {
    ScreenSetPlaneRegister(static_cast<std::uint8_t>(1u << plane));
    for (int offset = 0; offset < PlaneBytes; ++offset)
      ScreenWriteByte(static_cast<std::uint16_t>(offset), (colour >> plane) & 1 ? 0xFF : 0x00);
  }
  ScreenSetPlaneRegister(0x0F);
}
