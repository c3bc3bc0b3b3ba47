/*
 * Renders the current screen with the font in use into a fresh buffer of 640 * 400 * 3 = 768000
 * bytes and returns the PNG writer's result.
 */
#include "host/shared/screen_snapshot.h"

#include <cstdint>
#include <vector>

#include "host/shared/png_write.h"
#include "host/shared/unifont.h"
#include "machine/machine.h"
#include "machine/screen_render.h"

bool WriteScreenSnapshot(const std::string& path) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(ScreenWidth) * ScreenHeight * 3);
  RenderScreen(rgb.data(), UnifontGlyph);
  return WriteRgbPng(path, rgb.data(), ScreenWidth, ScreenHeight);
}
