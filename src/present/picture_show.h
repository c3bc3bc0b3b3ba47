// Showing a picture full-screen, and the screen primitives every viewer and
// the menu pages build on.
#pragma once

#include <cstdint>
#include <string_view>

void WaitVSync();
void SelectDrawPage(std::int16_t page);
void SelectDisplayPage(std::int16_t page);
void SetPaletteLevel(std::uint16_t level);
void FadeIn();
void FadeOut();
void SetCurrentPalette(const std::uint8_t palette[48]);
void ClearTextScreen();
// Decodes name + ".pi" (found along SearchPath) onto the drawing page; sets LoadResult.
void LoadPicture(std::string_view name);
// Decodes into the hidden page and, on success, fades, flips and scrolls in.
void ShowPicture(std::string_view name);
void ScrollUp16();
void ScrollDown16();
void ScrollLeft16();
void ScrollRight16();
