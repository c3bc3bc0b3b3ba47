// How the machine shows a palette byte: its upper four bits are the level
// (0..15) of that colour component, spread evenly over 0..255; the lower
// four bits play no part.
#pragma once

#include <cstdint>

constexpr std::uint8_t PaletteLevelOf(std::uint8_t paletteByte) { return paletteByte >> 4; }

constexpr std::uint8_t ShownComponent(std::uint8_t paletteByte) {
  return static_cast<std::uint8_t>(PaletteLevelOf(paletteByte) * 17);
}

// The palette byte whose shown value is nearest to an 8-bit component: its
// level, round(component / 17), in the upper four bits.
constexpr std::uint8_t PaletteByteNearest(std::uint8_t component) {
  return static_cast<std::uint8_t>((component + 8) / 17 << 4);
}
