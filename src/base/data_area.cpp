/*
 * Puts the shared values back to those their declarations start with. The Catalogue has its own
 * function because ParseListFile empties it before filling it.
 */
#include "base/data_area.h"

#include <cstring>

void ClearCatalogue() {
  for (int i = 0; i < CatalogueSize; ++i) {
    ItemNames[i].Clear();
    ItemTitles[i].Clear();
  }
  HandlerCount = 0;
  FirstMenuItem = 0;
  // LastItem is an index, so -1 means no entries; 0 would claim one.
  LastItem = -1;
}

void ResetDataArea() {
  SearchPath.Clear();
  ListPath.Clear();
  WorkBuffer = 0;
  WorkBufferParagraphs = 0;
  SoftScroll = false;
  ClearCatalogue();
  std::memset(CurrentPalette, 0, sizeof CurrentPalette);
  std::memset(MenuPalette, 0, sizeof MenuPalette);
  GraphicsPage = 1;
  LoadResult = 0;
  PaletteLevel = 31;
  MenuPage = 0;
  CursorCol = -1;
  CursorRow = 0;
  MenuItemIndex = 0;
  BackgroundHintGiven = false;
  PointerX = PointerY = PointerButtons = 0;
  InputFlags = 0;
  std::memset(KeyMatrix, 0, sizeof KeyMatrix);
}
