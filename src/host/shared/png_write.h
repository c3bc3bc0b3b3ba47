// PNG files through libpng: RGB screenshots.
#pragma once

#include <cstdint>
#include <string>

bool WriteRgbPng(const std::string& path, const std::uint8_t* rgb, int width, int height);
