// The four 16-step scrolls: by the graphics firmware, or, when SoftScroll is
// set, by copying the drawing page's screen memory word by word.
#include "base/data_area.h"
#include "machine/machine.h"
#include "present/picture_show.h"

namespace {

constexpr std::int16_t Step = 16;
constexpr int MovedLines = ScreenHeight - Step;  // 384
constexpr int WordsPerLine = BytesPerLine / 2;   // 40

// Plane p both written and read: write mask in bits 0-3, read plane in 6-7.
constexpr std::uint8_t PlaneSelect[PlaneCount] = {0x01, 0x42, 0x84, 0xC8};

std::uint16_t LineOffset(int line) { return static_cast<std::uint16_t>(line * BytesPerLine); }

void CopyWord(std::uint16_t from, std::uint16_t to) { ScreenWriteWord(to, ScreenReadWord(from)); }

// Copies line `from` over line `to`, plane by plane.
void CopyLine(int from, int to, bool falling) {
  for (int plane = 0; plane < PlaneCount; ++plane) {
    ScreenSetPlaneRegister(PlaneSelect[plane]);
    for (int i = 0; i < WordsPerLine; ++i) {
      int word = falling ? WordsPerLine - 1 - i : i;
      CopyWord(static_cast<std::uint16_t>(LineOffset(from) + 2 * word),
               static_cast<std::uint16_t>(LineOffset(to) + 2 * word));
    }
  }
}

// Shifts one line's bytes by two within the line: left moves bytes 2..79 to
// 0..77 in rising order, right moves 0..77 to 2..79 in falling order.
void ShiftLine(int line, bool left) {
  for (int plane = 0; plane < PlaneCount; ++plane) {
    ScreenSetPlaneRegister(PlaneSelect[plane]);
    for (int i = 0; i < WordsPerLine - 1; ++i) {
      int word = left ? i : WordsPerLine - 2 - i;
      std::uint16_t at = static_cast<std::uint16_t>(LineOffset(line) + 2 * word);
      if (left) {
        CopyWord(static_cast<std::uint16_t>(at + 2), at);
      } else {
        CopyWord(at, static_cast<std::uint16_t>(at + 2));
      }
    }
  }
}

}  // namespace

void ScrollUp16() {
  if (!SoftScroll) {
    GraphicsScroll(Step, 0);
    return;
  }
  for (int line = 0; line < MovedLines; ++line) CopyLine(line + Step, line, false);
}

void ScrollDown16() {
  if (!SoftScroll) {
    GraphicsScroll(-Step, 0);
    return;
  }
  for (int line = MovedLines - 1; line >= 0; --line) CopyLine(line, line + Step, true);
}

void ScrollLeft16() {
  if (!SoftScroll) {
    GraphicsScroll(0, Step);
    return;
  }
  for (int line = 0; line < ScreenHeight; ++line) ShiftLine(line, true);
}

void ScrollRight16() {
  if (!SoftScroll) {
    GraphicsScroll(0, -Step);
    return;
  }
  for (int line = ScreenHeight - 1; line >= 0; --line) ShiftLine(line, false);
}
