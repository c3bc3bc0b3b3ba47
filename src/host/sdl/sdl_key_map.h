// The window's key and button map: which host keys and mouse buttons reach
// the emulated keyboard and pointer, and which belong to the window itself.
#pragma once

#include <cstdint>

#include <SDL2/SDL_keycode.h>

enum class KeyTarget : std::uint8_t {
  None,        // not a key of the program
  Matrix,      // held in the key matrix while down (Value = key number)
  Code,        // pushed into the key buffer when pressed (Value = key code)
  Fullscreen,  // toggles fullscreen
  Screenshot,  // saves the screen as a PNG file
};

struct KeyBinding {
  SDL_Keycode Key;
  KeyTarget Target;
  std::uint8_t Value;
};

// What the host key does, given the modifier keys held (SDL_Keymod bits).
KeyBinding FindKeyBinding(SDL_Keycode key, std::uint16_t modifiers);
// The pointer button bit (0 left, 1 right) of an SDL mouse button; 0 for others.
std::uint8_t ButtonBit(std::uint8_t sdlButton);
