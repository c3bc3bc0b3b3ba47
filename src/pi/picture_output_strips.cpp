// DrawRowStrip and DrawColumnStrip: parts of the last stored picture drawn
// back from the OffscreenStore. Pixels outside the stored picture (past its
// right or bottom edge, or every pixel when the load drew directly) show
// colour 0; nothing outside the store's lines is read.
#include <cstddef>

#include "machine/machine.h"
#include "pi/pi_decoder_core.h"
#include "pi/picture_output.h"
#include "pi/picture_output_planes.h"

namespace {

constexpr std::uint32_t RowStripLines = 16;
constexpr std::uint32_t RowStripBlocks = ScreenWidth / 8;
constexpr std::uint32_t ColumnStripLines = ScreenHeight;

// A stored line of the last load and its number of blocks.
struct StoredLine {
  const std::uint8_t* Blocks = nullptr;  // nullptr: the store does not hold the line
  std::uint32_t Count = 0;

  std::uint8_t PlaneByte(std::uint32_t block, int k) const {
    return Blocks != nullptr && block < Count ? Blocks[4 * block + k] : 0;
  }
};

StoredLine FindStoredLine(const CodecWorkArea& area, std::uint32_t n) {
  StoredLine line;
  if ((area.LoadState & LoadStored) == 0 || n >= area.Height) return line;
  std::uint64_t blocks = (area.Width + 7u) / 8;
  std::uint64_t offset = 16 * (n / 4) * ((area.StoreWidth + 7u) / 8) + 4 * blocks * (n % 4);
  std::uint32_t mapped = PiMappedBytes(PiStoreBase);
  if (offset > mapped || 4 * blocks > mapped - offset) return line;
  line.Blocks = FarPointer(PiStoreBase, 0, mapped) + offset;
  line.Count = static_cast<std::uint32_t>(blocks);
  return line;
}

// The work area of the last load, or nullptr before the first.
CodecWorkArea* StripArea() {
  if (PiLastWorkSegment == 0 || FarPointer(PiLastWorkSegment, 0, sizeof(CodecWorkArea)) == nullptr) return nullptr;
  CodecWorkArea& area = LastCodecArea();
  PutRequestBuffer(area);
  return &area;
}

}  // namespace

void DrawRowStrip(std::uint16_t column, std::uint16_t line, std::uint16_t screenX, std::uint16_t screenY) {
  CodecWorkArea* area = StripArea();
  if (area == nullptr) return;
  PutRequestWord(*area, PutX1, screenX);
  PutRequestWord(*area, PutX2, static_cast<std::uint16_t>(screenX + ScreenWidth - 1));
  std::uint32_t first = 2u * column;
  for (std::uint32_t i = 0; i < RowStripLines; ++i) {
    StoredLine stored = FindStoredLine(*area, line + i);
    for (std::uint32_t b = 0; b < RowStripBlocks; ++b)
      for (int k = 0; k < 4; ++k) area->PlaneRows[k * RowStripBlocks + b] = stored.PlaneByte(first + b, k);
    PutRequestWord(*area, PutY1, static_cast<std::uint16_t>(screenY + i));
    PutRequestWord(*area, PutY2, static_cast<std::uint16_t>(screenY + i));
    GraphicsPutBlock(area->PutRequest);
  }
}

void DrawColumnStrip(std::uint16_t column, std::uint16_t line, std::uint16_t screenX, std::uint16_t screenY) {
  CodecWorkArea* area = StripArea();
  if (area == nullptr) return;
  PutRequestWord(*area, PutX1, screenX);
  PutRequestWord(*area, PutX2, static_cast<std::uint16_t>(screenX + 15));
  PutRequestWord(*area, PutY1, screenY);
  PutRequestWord(*area, PutY2, static_cast<std::uint16_t>(screenY + ColumnStripLines - 1));
  // The 3200 bytes run on from PlaneRows over PixelBuffer, free after a load.
  std::uint8_t* rows = reinterpret_cast<std::uint8_t*>(area) + offsetof(CodecWorkArea, PlaneRows);
  std::uint32_t first = 2u * column;
  for (std::uint32_t i = 0; i < ColumnStripLines; ++i) {
    StoredLine stored = FindStoredLine(*area, line + i);
    for (int k = 0; k < 4; ++k) {
      rows[(k * ColumnStripLines + i) * 2] = stored.PlaneByte(first, k);
      rows[(k * ColumnStripLines + i) * 2 + 1] = stored.PlaneByte(first + 1, k);
    }
  }
  GraphicsPutBlock(area->PutRequest);
}
