// The page's key map, the window's map in the names of the browser's key
// events (KeyboardEvent.code): which keys reach the emulated keyboard, and
// which belong to the page itself. Keys held with Ctrl, Alt or Meta never
// come here: the page leaves them, and F5 and F11, to the browser.
#pragma once

#include <cstdint>
#include <string_view>

enum class WebKeyTarget : std::uint8_t {
  None,        // not a key of the program: the browser keeps it
  Matrix,      // held in the key matrix while down (Value = key number)
  Code,        // pushed into the key buffer when pressed (Value = key code)
  Screenshot,  // saves the screen as a PNG download
};

struct WebKeyBinding {
  std::string_view Code;
  WebKeyTarget Target;
  std::uint8_t Value;
};

WebKeyBinding FindWebKeyBinding(std::string_view code);

// For the page's key handler: the target in bits 8..15 and the value in bits
// 0..7, 0 for a key of the browser.
extern "C" int WebKeyKind(const char* code);
