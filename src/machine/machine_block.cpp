// Block read and write of the graphics firmware (8503h, 8603h): a rectangle
// of the drawing page as shown through its view offset, plane after plane.
#include <cstdint>
#include <cstring>

#include "machine/machine.h"

namespace {

struct BlockRequest {
  std::uint16_t BufferOffset, BufferSegment;
  int X1, Y1, X2, Y2;
};

std::uint16_t Word(const std::uint8_t* bytes, int at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Buffer offset, buffer segment, a word the block call does not use, then
// x1, y1, x2, y2 as signed words.
BlockRequest ParseRequest(const std::uint8_t request[14]) {
  BlockRequest block;
  block.BufferOffset = Word(request, 0);
  block.BufferSegment = Word(request, 2);
  block.X1 = static_cast<std::int16_t>(Word(request, 6));
  block.Y1 = static_cast<std::int16_t>(Word(request, 8));
  block.X2 = static_cast<std::int16_t>(Word(request, 10));
  block.Y2 = static_cast<std::int16_t>(Word(request, 12));
  return block;
}

int RowBytes(const BlockRequest& block) { return (block.X2 - block.X1 + 1 + 7) / 8; }

// The buffer of the request, or nullptr for an empty rectangle or a buffer
// outside the mapped memory.
std::uint8_t* BlockBuffer(const BlockRequest& block) {
  if (block.X2 < block.X1 || block.Y2 < block.Y1) return nullptr;
  std::uint64_t rows = static_cast<std::uint64_t>(block.Y2 - block.Y1 + 1);
  std::uint64_t length = PlaneCount * rows * static_cast<std::uint64_t>(RowBytes(block));
  if (length > UINT32_MAX) return nullptr;
  return FarPointer(block.BufferSegment, block.BufferOffset, static_cast<std::uint32_t>(length));
}

// Calls visit(pageByteOffset, pageBit, bufferRow, bufferBit) for every pixel
// of one rectangle row that lies on the screen. Screen x maps to the page
// through the view offset.
template <typename Visit>
void ForEachShownPixel(const BlockRequest& block, int y, Visit visit) {
  if (y < 0 || y >= ScreenHeight) return;
  const GraphicsPageMemory& page = Machine().Pages[Machine().DrawPage];
  int pageLine = (y + page.ViewLines) % ScreenHeight;
  int first = block.X1 < 0 ? 0 : block.X1;
  int last = block.X2 >= ScreenWidth ? ScreenWidth - 1 : block.X2;
  for (int x = first; x <= last; ++x) {
    int pageX = (x + page.ViewPixels) % ScreenWidth;
    int i = x - block.X1;
    visit(pageLine * BytesPerLine + pageX / 8, 7 - pageX % 8, i / 8, 7 - i % 8);
  }
}

// When the rectangle and the view offset both start on a byte, every buffer
// byte is one page byte: the common case, moved a byte at a time.
bool ByteAligned(const BlockRequest& block) {
  const GraphicsPageMemory& page = Machine().Pages[Machine().DrawPage];
  return (block.X1 & 7) == 0 && (page.ViewPixels & 7) == 0;
}

// Calls visit(pageByteOffset, bufferByte, mask) for every byte of one
// rectangle row that lies on the screen, for byte-aligned requests; mask
// selects the pixels of the byte that belong to the row.
template <typename Visit>
void ForEachShownByte(const BlockRequest& block, int y, Visit visit) {
  if (y < 0 || y >= ScreenHeight) return;
  const GraphicsPageMemory& page = Machine().Pages[Machine().DrawPage];
  int pageLine = (y + page.ViewLines) % ScreenHeight;
  int first = block.X1 < 0 ? 0 : block.X1;
  int last = block.X2 >= ScreenWidth ? ScreenWidth - 1 : block.X2;
  for (int x = first; x <= last; x += 8) {
    int count = last - x + 1 < 8 ? last - x + 1 : 8;
    auto mask = static_cast<std::uint8_t>(0xFF00u >> count);
    int pageByte = ((x + page.ViewPixels) % ScreenWidth) / 8;
    visit(pageLine * BytesPerLine + pageByte, (x - block.X1) / 8, mask);
  }
}

}  // namespace

void GraphicsGetBlock(const std::uint8_t request[14]) {
  BlockRequest block = ParseRequest(request);
  std::uint8_t* buffer = BlockBuffer(block);
  if (buffer == nullptr) return;
  int rowBytes = RowBytes(block);
  int rows = block.Y2 - block.Y1 + 1;
  std::memset(buffer, 0, static_cast<std::size_t>(PlaneCount) * rows * rowBytes);
  GraphicsPageMemory& page = Machine().Pages[Machine().DrawPage];
  for (int plane = 0; plane < PlaneCount; ++plane) {
    const std::uint8_t* memory = page.Planes[plane];
    for (int r = 0; r < rows; ++r) {
      std::uint8_t* row = buffer + (static_cast<std::size_t>(plane) * rows + r) * rowBytes;
      if (ByteAligned(block)) {
        ForEachShownByte(block, block.Y1 + r,
                         [&](int at, int byte, std::uint8_t mask) { row[byte] = memory[at] & mask; });
        continue;
      }
      ForEachShownPixel(block, block.Y1 + r, [&](int at, int bit, int byte, int bufferBit) {
        row[byte] |= static_cast<std::uint8_t>(((memory[at] >> bit) & 1) << bufferBit);
      });
    }
  }
}

void GraphicsPutBlock(const std::uint8_t request[14]) {
  BlockRequest block = ParseRequest(request);
  const std::uint8_t* buffer = BlockBuffer(block);
  if (buffer == nullptr) return;
  int rowBytes = RowBytes(block);
  int rows = block.Y2 - block.Y1 + 1;
  GraphicsPageMemory& page = Machine().Pages[Machine().DrawPage];
  for (int plane = 0; plane < PlaneCount; ++plane) {
    std::uint8_t* memory = page.Planes[plane];
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* row = buffer + (static_cast<std::size_t>(plane) * rows + r) * rowBytes;
      if (ByteAligned(block)) {
        ForEachShownByte(block, block.Y1 + r, [&](int at, int byte, std::uint8_t mask) {
          memory[at] = static_cast<std::uint8_t>((memory[at] & ~mask) | (row[byte] & mask));
        });
        continue;
      }
      ForEachShownPixel(block, block.Y1 + r, [&](int at, int bit, int byte, int bufferBit) {
        std::uint8_t mask = static_cast<std::uint8_t>(1u << bit);
        if ((row[byte] >> bufferBit) & 1)
          memory[at] |= mask;
        else
          memory[at] &= static_cast<std::uint8_t>(~mask);
      });
    }
  }
}
