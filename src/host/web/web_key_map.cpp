// The page's key map as one table, the window's keys but those the browser
// keeps: the six matrix keys, F1..F4 and the keys named for their commands,
// Escape to quit, and F12 for the page's screenshot.
#include "host/web/web_key_map.h"

#include <emscripten.h>

namespace {

constexpr WebKeyBinding Bindings[] = {
    {"ArrowUp", WebKeyTarget::Matrix, 0x4D},
    {"ArrowDown", WebKeyTarget::Matrix, 0x50},
    {"ArrowLeft", WebKeyTarget::Matrix, 0x4F},
    {"ArrowRight", WebKeyTarget::Matrix, 0x51},
    {"Space", WebKeyTarget::Matrix, 0x35},
    {"Enter", WebKeyTarget::Matrix, 0x1D},
    {"NumpadEnter", WebKeyTarget::Matrix, 0x1D},
    {"F1", WebKeyTarget::Code, 0x5D},        // previous page
    {"F2", WebKeyTarget::Code, 0x5E},        // next page
    {"F3", WebKeyTarget::Code, 0x5F},        // slideshow
    {"F4", WebKeyTarget::Code, 0x60},        // help
    {"PageUp", WebKeyTarget::Code, 0x6E},    // previous page
    {"PageDown", WebKeyTarget::Code, 0x70},  // next page
    {"KeyS", WebKeyTarget::Code, 0x4E},      // Slideshow
    {"KeyH", WebKeyTarget::Code, 0x4B},      // Help
    {"Escape", WebKeyTarget::Code, 0x01},    // quit
    {"F12", WebKeyTarget::Screenshot, 0},
};

constexpr WebKeyBinding NoBinding = {"", WebKeyTarget::None, 0};

}  // namespace

WebKeyBinding FindWebKeyBinding(std::string_view code) {
  for (const WebKeyBinding& binding : Bindings) {
    if (binding.Code == code) return binding;
  }
  return NoBinding;
}

extern "C" EMSCRIPTEN_KEEPALIVE int WebKeyKind(const char* code) {
  WebKeyBinding binding = FindWebKeyBinding(code != nullptr ? code : "");
  return static_cast<int>(binding.Target) << 8 | binding.Value;
}
