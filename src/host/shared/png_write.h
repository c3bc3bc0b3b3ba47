// PNG files through libpng: RGB screenshots.
#pragma once

#include <cstdint>
#include <string>

// Writes the picture to path through a temporary file renamed into place;
// false on failure, with whatever was at path left as it was.
bool WriteRgbPng(const std::string& path, const std::uint8_t* rgb, int width, int height);
