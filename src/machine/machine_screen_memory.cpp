// Screen memory at C000h through the plane register: reads come from the
// read plane of the drawing page, writes go to every write-enabled plane.
// Offsets address the page as it is shown: through its scroll view, so that
// offset 0 is the top-left byte on the screen after a hardware scroll
// (ShownByte in machine.h).
#include "machine/machine.h"

// Words are little-endian: the low byte at offset, the high byte after it.
std::uint16_t ScreenReadWord(std::uint16_t offset) {
  std::uint16_t high = ScreenReadByte(static_cast<std::uint16_t>(offset + 1));
  return static_cast<std::uint16_t>(ScreenReadByte(offset) | (high << 8));
}

void ScreenWriteWord(std::uint16_t offset, std::uint16_t value) {
  ScreenWriteByte(offset, static_cast<std::uint8_t>(value & 0xFF));
  ScreenWriteByte(static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}
