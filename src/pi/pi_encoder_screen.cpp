// PiSave: PiEncode with the drawing page as the line source, read one line
// per block read and converted from planes to colours eight pixels at a time.
#include <array>
#include <cstring>

#include "machine/machine.h"
#include "pi/pi_encoder_area.h"

namespace {

// For each plane byte, eight pixel bytes (leftmost first in memory) holding
// its bits 7..0 in bit 0. Built at start-up through memcpy: not every C++
// library this builds with has std::bit_cast.
std::array<std::uint64_t, 256> MakeSpread() {
  std::array<std::uint64_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    std::array<std::uint8_t, 8> pixels{};
    for (int i = 0; i < 8; ++i) pixels[i] = static_cast<std::uint8_t>((value >> (7 - i)) & 1);
    std::memcpy(&table[value], pixels.data(), sizeof table[value]);
  }
  return table;
}
const std::array<std::uint64_t, 256> Spread = MakeSpread();

struct ScreenSource {
  SaveWorkArea* Area;
  std::uint16_t Segment;
};

void PutRequestWord(std::uint8_t* request, int index, std::uint16_t value) {
  request[2 * index] = static_cast<std::uint8_t>(value);
  request[2 * index + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Eight colours from the four plane bytes of the same eight pixels.
std::uint64_t EightColours(const std::uint8_t* planes, std::uint32_t rowBytes, std::uint32_t byte) {
  return Spread[planes[byte]] | Spread[planes[rowBytes + byte]] << 1 |
         Spread[planes[2 * rowBytes + byte]] << 2 | Spread[planes[3 * rowBytes + byte]] << 3;
}

void ConvertPlaneLine(const std::uint8_t* planes, std::uint32_t width, std::uint8_t* colours) {
  std::uint32_t rowBytes = PlaneRowBytes(width), whole = width / 8;
  for (std::uint32_t byte = 0; byte < whole; ++byte) {
    std::uint64_t eight = EightColours(planes, rowBytes, byte);
    std::memcpy(colours + 8 * byte, &eight, 8);
  }
  if (width % 8 != 0) {
    std::uint64_t eight = EightColours(planes, rowBytes, whole);
    std::memcpy(colours + 8 * whole, &eight, width % 8);
  }
}

// One screen line of the area: lines past the screen's last are taken from
// the top.
void ReadScreenLine(std::uint16_t, std::uint8_t* colours, void* context) {
  auto& screen = *static_cast<ScreenSource*>(context);
  SaveWorkArea& area = *screen.Area;
  if (area.ScreenLine >= ScreenHeight)
    area.ScreenLine = static_cast<std::uint16_t>(area.ScreenLine - ScreenHeight);
  std::uint8_t* request = area.GetRequest;
  PutRequestWord(request, 0, static_cast<std::uint16_t>(PlaneLineOffset));
  PutRequestWord(request, 1, screen.Segment);
  PutRequestWord(request, 2, 0);
  PutRequestWord(request, 3, static_cast<std::uint16_t>(area.X));
  PutRequestWord(request, 4, area.ScreenLine);
  PutRequestWord(request, 5, static_cast<std::uint16_t>(area.X + area.Width - 1));
  PutRequestWord(request, 6, area.ScreenLine);
  GraphicsGetBlock(request);
  const std::uint8_t* planes = reinterpret_cast<const std::uint8_t*>(&area) + PlaneLineOffset;
  ConvertPlaneLine(planes, area.Width, colours);
}

}  // namespace

std::int16_t PiSave(std::string_view name, std::uint16_t workSegment, std::uint16_t workParagraphs,
                    std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                    std::uint8_t options, const std::uint8_t palette[48], std::string_view comment) {
  // A negative x counts as far past the right edge.
  if (static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) + width > ScreenWidth) return PiBadSize;
  auto* area = reinterpret_cast<SaveWorkArea*>(FarPointer(workSegment, 0, sizeof(SaveWorkArea)));
  ScreenSource screen{area, workSegment};
  PiLineSource source{ReadScreenLine, &screen};
  return PiEncode(name, workSegment, workParagraphs, x, y, width, height, options, palette, comment, source);
}
