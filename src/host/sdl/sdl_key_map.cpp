// The window's key map as one table: the six InputFlags keys go to the key
// matrix, the ten ButtonKeyTable codes come from F1..F5 and five keys named
// for their commands, and F11, F12 and Alt+Enter belong to the window.
#include "host/sdl/sdl_key_map.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

namespace {

constexpr KeyBinding Bindings[] = {
    {SDLK_UP, KeyTarget::Matrix, 0x4D},
    {SDLK_DOWN, KeyTarget::Matrix, 0x50},
    {SDLK_LEFT, KeyTarget::Matrix, 0x4F},
    {SDLK_RIGHT, KeyTarget::Matrix, 0x51},
    {SDLK_SPACE, KeyTarget::Matrix, 0x35},
    {SDLK_RETURN, KeyTarget::Matrix, 0x1D},
    {SDLK_KP_ENTER, KeyTarget::Matrix, 0x1D},
    {SDLK_F1, KeyTarget::Code, 0x5D},  // previous page
    {SDLK_F2, KeyTarget::Code, 0x5E},  // next page
    {SDLK_F3, KeyTarget::Code, 0x5F},  // slideshow
    {SDLK_F4, KeyTarget::Code, 0x60},  // help
    {SDLK_F5, KeyTarget::Code, 0x61},  // quit
    {SDLK_PAGEUP, KeyTarget::Code, 0x6E},  // previous page
    {SDLK_PAGEDOWN, KeyTarget::Code, 0x70},  // next page
    {SDLK_s, KeyTarget::Code, 0x4E},  // Slideshow
    {SDLK_h, KeyTarget::Code, 0x4B},  // Help
    {SDLK_ESCAPE, KeyTarget::Code, 0x01},  // quit
    {SDLK_F11, KeyTarget::Fullscreen, 0},
    {SDLK_F12, KeyTarget::Screenshot, 0},
};

constexpr KeyBinding NoBinding = {SDLK_UNKNOWN, KeyTarget::None, 0};

}  // namespace

KeyBinding FindKeyBinding(SDL_Keycode key, std::uint16_t modifiers) {
  bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
  if (enter && (modifiers & KMOD_ALT) != 0) key = SDLK_F11;
  for (const KeyBinding& binding : Bindings) {
    if (binding.Key == key) return binding;
  }
  return NoBinding;
}

std::uint8_t ButtonBit(std::uint8_t sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return 1;
  if (sdlButton == SDL_BUTTON_RIGHT) return 2;
  return 0;
}
