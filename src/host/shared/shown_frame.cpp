/*
 * Compares the machine's and console's display state with a kept copy, and refreshes that copy. A
 * field added to one function must be added to the other, or changes to it go unseen or are
 * reported again and again.
 */
#include "host/shared/shown_frame.h"

#include <cstring>

bool ScreenChangedSince(const ShownFrame& shown) {
  const MachineState& machine = Machine();
  const ConsoleState& console = Console();
  // Contents are compared, not page numbers, so switching to an identical page is no change.
  if (std::memcmp(&shown.Page, &machine.Pages[machine.DisplayPage], sizeof shown.Page) != 0) return true;
  if (std::memcmp(shown.Palette, machine.Palette, sizeof shown.Palette) != 0) return true;
  if (std::memcmp(shown.Cells, console.Cells, sizeof shown.Cells) != 0) return true;
  if (shown.TextLayerActive != console.TextLayerActive) return true;
  if (shown.PointerShown != machine.PointerShown) return true;
  // A hidden pointer may move without causing a redraw.
  return machine.PointerShown && (shown.PointerX != machine.PointerX || shown.PointerY != machine.PointerY);
}

void KeepShownFrame(ShownFrame& shown) {
  const MachineState& machine = Machine();
  const ConsoleState& console = Console();
  std::memcpy(&shown.Page, &machine.Pages[machine.DisplayPage], sizeof shown.Page);
  std::memcpy(shown.Palette, machine.Palette, sizeof shown.Palette);
  std::memcpy(shown.Cells, console.Cells, sizeof shown.Cells);
  shown.TextLayerActive = console.TextLayerActive;
  shown.PointerShown = machine.PointerShown;
  shown.PointerX = machine.PointerX;
  shown.PointerY = machine.PointerY;
}
