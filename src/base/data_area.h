// The program-wide data area: every value the Parts share, in one place.
// Set at start-up and by the operations that own them; see each comment.
#pragma once

#include <cstdint>

#include "machine/short_string.h"

using Palette16 = std::uint8_t[48];  // 16 x red, green, blue; upper four bits = level

// Start-up (shell/startup).
inline ShortString<20> SearchPath;
inline ShortString<20> ListPath;
inline std::uint16_t WorkBuffer = 0;            // paragraph address (segment) of the work buffer
inline std::uint16_t WorkBufferParagraphs = 0;  // its size in 16-byte paragraphs
inline bool SoftScroll = false;

// Catalogue (catalogue/).
inline constexpr int CatalogueSize = 80;
inline ShortString<12> ItemNames[CatalogueSize];
inline ShortString<50> ItemTitles[CatalogueSize];
inline std::int16_t HandlerCount = 0;
inline std::int16_t FirstMenuItem = 0;
inline std::int16_t LastItem = -1;

// Screen state (present/).
inline Palette16 CurrentPalette = {};
inline Palette16 MenuPalette = {};
inline std::int16_t GraphicsPage = 1;
inline std::int16_t LoadResult = 0;
inline std::uint16_t PaletteLevel = 31;  // level of the last SetPaletteLevel, where a fade-out starts

// Menu state (shell/menu_loop, menu/).
inline std::int16_t MenuPage = 0;
inline std::int16_t CursorCol = -1;
inline std::int16_t CursorRow = 0;
inline std::int16_t MenuItemIndex = 0;
inline bool BackgroundHintGiven = false;  // the missing-background hint is said once per run

// Input layer (base/input).
inline std::int16_t PointerX = 0;
inline std::int16_t PointerY = 0;
inline std::int16_t PointerButtons = 0;
inline std::uint16_t InputFlags = 0;
inline std::uint8_t KeyMatrix[16] = {};

// Empties the Catalogue: no names, titles or handlers.
void ClearCatalogue();

// Sets every value back to its state before start-up (tests run the program
// more than once in one process).
void ResetDataArea();
