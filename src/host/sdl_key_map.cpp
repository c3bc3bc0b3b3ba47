// The window's key map as one table: the six InputFlags keys go to the key
// matrix, the ten ButtonKeyTable codes come from F1..F5 and five keys named
// for their commands, and F11, F12 and Alt+Enter belong to the window.
#include "host/sdl_key_map.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

namespace {

// Lookup takes the first row whose Key matches, and the help text lists the rows in this order, so
// moving a row also moves its help line. Two rows may share a Value, as Return and Keypad Enter do
// with 0x1D, but a second row with the same Key would never be found.
constexpr KeyBinding Bindings[] = {
    {SDLK_UP, KeyTarget::Matrix, 0x4D, "Up", "move up"},
    {SDLK_DOWN, KeyTarget::Matrix, 0x50, "Down", "move down"},
    {SDLK_LEFT, KeyTarget::Matrix, 0x4F, "Left", "move left"},
    {SDLK_RIGHT, KeyTarget::Matrix, 0x51, "Right", "move right"},
    {SDLK_SPACE, KeyTarget::Matrix, 0x35, "Space", "select"},
    {SDLK_RETURN, KeyTarget::Matrix, 0x1D, "Return", "select"},
    {SDLK_KP_ENTER, KeyTarget::Matrix, 0x1D, "Keypad Enter", "select"},
    {SDLK_F1, KeyTarget::Code, 0x5D, "F1", "previous page"},
    {SDLK_F2, KeyTarget::Code, 0x5E, "F2", "next page"},
    {SDLK_F3, KeyTarget::Code, 0x5F, "F3", "slideshow"},
    {SDLK_F4, KeyTarget::Code, 0x60, "F4", "help"},
    {SDLK_F5, KeyTarget::Code, 0x61, "F5", "quit"},
    {SDLK_PAGEUP, KeyTarget::Code, 0x6E, "Page Up", "previous page"},
    {SDLK_PAGEDOWN, KeyTarget::Code, 0x70, "Page Down", "next page"},
    {SDLK_s, KeyTarget::Code, 0x4E, "S", "slideshow"},
    {SDLK_h, KeyTarget::Code, 0x4B, "H", "help"},
    {SDLK_ESCAPE, KeyTarget::Code, 0x01, "Escape", "quit"},
    {SDLK_F11, KeyTarget::Fullscreen, 0, "F11, Alt+Enter", "fullscreen on or off"},
    {SDLK_F12, KeyTarget::Screenshot, 0, "F12", "save a screenshot (pxavu-DATE-TIME.png)"},
};

constexpr KeyBinding NoBinding = {SDLK_UNKNOWN, KeyTarget::None, 0, "", ""};

}  // namespace

KeyBinding FindKeyBinding(SDL_Keycode key, std::uint16_t modifiers) {
  // Alt with either Enter key is looked up as F11, so it never reaches the matrix rows of Return
  // and Keypad Enter. KMOD_ALT covers both the left and the right Alt.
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

std::string WindowKeyHelp() {
  std::string text = "  mouse          point; left button selects\n";
  for (const KeyBinding& binding : Bindings) {
    std::string name = binding.Name;
    // Pads names to 15 columns, in line with the mouse row above. "F11, Alt+Enter" has 14
    // characters and gets one space; a name of 15 or more would run straight into its Use text.
    if (name.size() < 15) name.append(15 - name.size(), ' ');
    text += "  " + name + binding.Use + "\n";
  }
  return text;
}
