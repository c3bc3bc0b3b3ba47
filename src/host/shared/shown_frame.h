// What the screen showed when a host last drew it, so that a host sends a
// frame only when something it shows has changed.
#pragma once

#include <cstdint>

#include "machine/console.h"
#include "machine/machine.h"

struct ShownFrame {
  GraphicsPageMemory Page;
  std::uint8_t Palette[16][3];
  TextCell Cells[TextRows][TextColumns];
  bool TextLayerActive;
  bool PointerShown;
  int PointerX, PointerY;
};

// True when the displayed page, the palette, the text layer or the pointer
// differ from what `shown` holds.
bool ScreenChangedSince(const ShownFrame& shown);
// Notes what the screen shows now.
void KeepShownFrame(ShownFrame& shown);
