// OutputGroup: the decoder's completed four-line groups, converted from one
// byte per pixel into bit planes, onto the drawing page and into the
// OffscreenStore. The decode loop keeps the history lines itself, so any
// output may take the groups.
#include "pi/picture_output.h"

#include <cstddef>

#include "machine/machine.h"
#include "pi/picture_output_planes.h"

namespace {

// The put rectangle's columns and the pixels of a line that are shown.
struct LineShape {
  std::uint32_t Width;  // pixels of a picture line
  std::uint32_t Shown;  // pixels put per line: at most a screen line
};

LineShape ShapeOf(const CodecWorkArea& area) {
  std::uint32_t shown = area.Width < ScreenWidth ? area.Width : ScreenWidth;
  return {area.Width, shown};
}

void PutLine(CodecWorkArea& area, std::uint16_t screenLine) {
  PutRequestWord(area, PutY1, screenLine);
  PutRequestWord(area, PutY2, screenLine);
  GraphicsPutBlock(area.PutRequest);
}

// Ends a picture line; true when it was the picture's last.
bool LineDone(CodecWorkArea& area) {
  ++area.ScreenLine;
  return --area.LinesLeft == 0;
}

bool DirectGroup(CodecWorkArea& area, const LineShape& shape) {
  std::uint32_t rowBytes = (shape.Shown + 7) / 8;
  const std::uint8_t* line = area.PixelBuffer + area.AreaStart;
  for (int r = 0; r < 4; ++r, line += shape.Width) {
    PixelsToPlaneRows(line, shape.Shown, area.PlaneRows, rowBytes);
    PutLine(area, area.ScreenLine);
    if (area.LoadState & LoadDoubled) {
      ++area.ScreenLine;
      PutLine(area, area.ScreenLine);
    }
    if (LineDone(area)) return true;
  }
  return false;
}

bool StoredGroup(CodecWorkArea& area, const LineShape& shape) {
  std::uint32_t blocks = (shape.Width + 7) / 8;
  std::uint32_t lineBytes = 4 * blocks;
  std::uint8_t* group = FarPointer(area.StoreNext, 0, 4 * lineBytes);
  area.StoreNext = static_cast<std::uint16_t>(area.StoreNext + (area.StoreWidth + 7u) / 8);
  std::uint32_t rowBytes = (shape.Shown + 7) / 8;
  const std::uint8_t* line = area.PixelBuffer + area.AreaStart;
  for (int r = 0; r < 4; ++r, line += shape.Width) {
    bool shown = (area.LoadState & LoadWrapped) == 0;
    if (group != nullptr) {
      std::uint8_t* stored = group + r * lineBytes;
      PixelsToBlocks(line, shape.Width, stored);
      if (shown) BlocksToPlaneRows(stored, rowBytes, area.PlaneRows, rowBytes);
    } else if (shown) {
      PixelsToPlaneRows(line, shape.Shown, area.PlaneRows, rowBytes);
    }
    if (shown) PutLine(area, area.ScreenLine);
    if (LineDone(area)) return true;
  }
  return false;
}

}  // namespace

bool OutputGroup(CodecWorkArea& area) {
  if (area.ScreenLine >= ScreenHeight) {
    area.ScreenLine = static_cast<std::uint16_t>(area.ScreenLine - ScreenHeight);
    area.LoadState |= LoadWrapped;
  }
  LineShape shape = ShapeOf(area);
  PutRequestBuffer(area);
  PutRequestWord(area, PutToken, GraphicsPutToken());
  PutRequestWord(area, PutX1, static_cast<std::uint16_t>(area.X));
  PutRequestWord(area, PutX2, static_cast<std::uint16_t>(area.X + shape.Shown - 1));
  return (area.LoadState & LoadStored) ? StoredGroup(area, shape) : DirectGroup(area, shape);
}
