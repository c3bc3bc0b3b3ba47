// PixelWindow: two history lines and the four-line area, filled from the
// line source.
#include <cstring>

#include "pi/pi_encoder_area.h"

namespace {

// Keeps a line's colours within 0..15 whatever the source delivered.
void KeepColours(std::uint8_t* line, std::uint32_t width) {
  for (std::uint32_t i = 0; i < width; ++i) line[i] &= 15;
}

}  // namespace

// Moves the last two lines over the history and reads up to four lines.
void ReadArea(EncoderRun& run) {
  SaveWorkArea& area = *run.Area;
  std::uint32_t width = area.Width;
  std::memcpy(run.Window, run.Window + 4 * width, 2 * width);
  std::uint8_t* line = run.Window + area.AreaStart;
  int lines = 0;
  while (lines < 4 && !(area.SaveState & SaveLastLineRead)) {
    auto index = static_cast<std::uint16_t>(run.Height - area.LinesLeft);
    run.Source->ReadLine(index, line, run.Source->Context);
    KeepColours(line, width);
    line += width;
    ++lines;
    ++area.ScreenLine;
    if (--area.LinesLeft == 0) area.SaveState |= SaveLastLineRead;
  }
  run.Filled = area.AreaStart + lines * width;
  run.Current = area.AreaStart;
}

// The history lines above the picture: the opening pair over and over.
void FillHistoryWithPair(EncoderRun& run, std::uint8_t first, std::uint8_t second) {
  std::uint32_t end = run.Area->AreaStart;
  for (std::uint32_t i = 0; i < end; i += 2) {
    run.Window[i] = first;
    run.Window[i + 1] = second;
  }
}
