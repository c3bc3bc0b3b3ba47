// Menu pages: loading, composing and caching the index pictures, thumbnails.
#pragma once

#include <cstdint>

extern const std::uint8_t DitherMatrix[4][4];

void ShowMenuPage();
void RedrawMenuPage();
void LoadMenuPage();
void BuildIndexPicture();
void MakeThumbnail(std::int16_t cellX, std::int16_t cellY);
std::uint8_t GetPixel(std::int16_t x, std::int16_t y);
void PutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour);
