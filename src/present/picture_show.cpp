// The screen primitives (retrace, pages, palette levels, fades) and showing
// one picture full-screen with its fades, page flip and scroll-in.
#include "present/picture_show.h"

#include <cstring>

#include "base/data_area.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "pi/picture_output.h"

namespace {

constexpr std::uint16_t TopLevel = 31;
constexpr std::int16_t StripSize = 16;

// Full brightness of the decoder's load, no options: the hardware palette is
// left alone and set by the fades instead.
constexpr std::uint8_t LoadBrightness = 100;
constexpr std::uint8_t LoadOptions = 0;

// Brings the bottom of a tall picture into view, 16 lines per frame.
// Returns the picture line now at the top of the view.
std::int32_t ScrollInLines(std::int32_t height) {
  std::int32_t extraLines = height - ScreenHeight;
  std::int32_t linesDone = 0;
  while (linesDone < extraLines) {
    ScrollUp16();
    DrawRowStrip(0, static_cast<std::uint16_t>(linesDone + ScreenHeight), 0, ScreenHeight - StripSize);
    linesDone += StripSize;
    WaitVSync();
  }
  return linesDone;
}

// Then brings the last whole 16-pixel column of a wide picture into view.
void ScrollInColumns(std::int32_t width, std::int32_t linesDone) {
  std::int32_t extraColumns = (width - ScreenWidth) / StripSize;  // truncates towards zero
  std::int32_t columnsDone = 0;
  while (columnsDone < extraColumns) {
    ++columnsDone;
    ScrollLeft16();
    DrawColumnStrip(static_cast<std::uint16_t>(columnsDone + 39), static_cast<std::uint16_t>(linesDone),
                    ScreenWidth - StripSize, 0);
    WaitVSync();
  }
}

}  // namespace

void WaitVSync() {
  while ((ReadRetraceStatus() & 1) != 0) {
  }
  while ((ReadRetraceStatus() & 1) == 0) {
  }
}

void SelectDrawPage(std::int16_t page) { GraphicsSelectDrawPage(static_cast<std::uint8_t>(page)); }

void SelectDisplayPage(std::int16_t page) { GraphicsSelectDisplayPage(static_cast<std::uint8_t>(page)); }

void SetPaletteLevel(std::uint16_t level) {
  WaitVSync();
  PaletteLevel = level;
  for (std::uint16_t entry = 0; entry < 16; ++entry) {
    std::uint8_t request[8] = {6, 0, static_cast<std::uint8_t>(entry), 0, 0, 0, 0, 0};
    for (int component = 0; component < 3; ++component) {
      std::uint16_t product = static_cast<std::uint16_t>(CurrentPalette[entry * 3 + component] * level);
      request[5 + component] = static_cast<std::uint8_t>(product / TopLevel);
    }
    GraphicsSetPaletteEntry(request);
  }
}

void FadeIn() {
  for (std::uint16_t level = 0; level <= TopLevel; ++level) SetPaletteLevel(level);
}

// Fades down from the level on the screen (a dimmed document's picture from
// its half level, not from a flash of full brightness). A black screen, as at
// start-up, still takes the whole 32 frames, so the opening keeps its pace.
void FadeOut() {
  auto first = static_cast<std::int16_t>(PaletteLevel == 0 ? TopLevel : PaletteLevel);
  for (std::int16_t level = first; level >= 0; --level) SetPaletteLevel(static_cast<std::uint16_t>(level));
}

void SetCurrentPalette(const std::uint8_t palette[48]) { std::memcpy(CurrentPalette, palette, 48); }

void ClearTextScreen() { ConsoleWrite("\x1b[2J"); }

void LoadPicture(std::string_view name) {
  String255 fileName = Join({name, ".pi"});
  String255 found = FindFile(fileName.View(), SearchPath.View());
  LoadResult = PiLoad(found.View(), WorkBuffer, WorkBufferParagraphs, 0, 0, LoadBrightness, LoadOptions);
}

void ShowPicture(std::string_view name) {
  SelectDrawPage(GraphicsPage ^ 1);
  LoadPicture(name);
  if (LoadResult != 0) {
    SelectDrawPage(GraphicsPage);
    return;
  }
  ClearTextScreen();
  FadeOut();
  GraphicsPage ^= 1;
  SelectDisplayPage(GraphicsPage);
  const CodecWorkArea& area = LastCodecArea();
  SetCurrentPalette(area.Palette);
  FadeIn();
  std::int32_t linesDone = ScrollInLines(area.Height);
  ScrollInColumns(area.Width, linesDone);
}
