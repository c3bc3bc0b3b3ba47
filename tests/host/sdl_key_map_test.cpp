// The window's key and button map.
#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

#include "host/sdl/sdl_key_map.h"

namespace {

// One row of the table: a key with its modifiers, and the binding expected for it.
struct KeyCase {
  SDL_Keycode Key;
  std::uint16_t Modifiers;
  KeyTarget Target;
  // A key number for Matrix, a key code for Code, and 0 for the other targets. KeyHeld in the
  // window tests splits a key number into byte and bit: 0x4D is 77, so byte 9, bit 5.
  std::uint8_t Value;
};

// Enter shows that modifiers can matter: alone, both Enter keys give key number 0x1D, but with
// either Alt they switch to fullscreen.
TEST(WindowKeyMap, HostKeysReachTheirKeyNumbersAndCodes) {
  const KeyCase cases[] = {
      {SDLK_UP, KMOD_NONE, KeyTarget::Matrix, 0x4D},
      {SDLK_DOWN, KMOD_NONE, KeyTarget::Matrix, 0x50},
      {SDLK_LEFT, KMOD_NONE, KeyTarget::Matrix, 0x4F},
      {SDLK_RIGHT, KMOD_NONE, KeyTarget::Matrix, 0x51},
      {SDLK_SPACE, KMOD_NONE, KeyTarget::Matrix, 0x35},
      {SDLK_RETURN, KMOD_NONE, KeyTarget::Matrix, 0x1D},
      {SDLK_KP_ENTER, KMOD_NONE, KeyTarget::Matrix, 0x1D},
      {SDLK_UP, KMOD_LSHIFT, KeyTarget::Matrix, 0x4D},  // modifiers do not change a key
      {SDLK_F1, KMOD_NONE, KeyTarget::Code, 0x5D},
      {SDLK_F2, KMOD_NONE, KeyTarget::Code, 0x5E},
      {SDLK_F3, KMOD_NONE, KeyTarget::Code, 0x5F},
      {SDLK_F4, KMOD_NONE, KeyTarget::Code, 0x60},
      {SDLK_F5, KMOD_NONE, KeyTarget::Code, 0x61},
      {SDLK_PAGEUP, KMOD_NONE, KeyTarget::Code, 0x6E},
      {SDLK_PAGEDOWN, KMOD_NONE, KeyTarget::Code, 0x70},
      {SDLK_s, KMOD_NONE, KeyTarget::Code, 0x4E},
      {SDLK_h, KMOD_NONE, KeyTarget::Code, 0x4B},
      {SDLK_ESCAPE, KMOD_NONE, KeyTarget::Code, 0x01},
      {SDLK_F11, KMOD_NONE, KeyTarget::Fullscreen, 0},
      {SDLK_RETURN, KMOD_LALT, KeyTarget::Fullscreen, 0},
      {SDLK_KP_ENTER, KMOD_RALT, KeyTarget::Fullscreen, 0},
      {SDLK_F12, KMOD_NONE, KeyTarget::Screenshot, 0},
      {SDLK_a, KMOD_NONE, KeyTarget::None, 0},
      {SDLK_F6, KMOD_NONE, KeyTarget::None, 0},
      {SDLK_SPACE, KMOD_LALT, KeyTarget::Matrix, 0x35},  // only Enter has an Alt meaning
  };
  for (const KeyCase& c : cases) {
    KeyBinding binding = FindKeyBinding(c.Key, c.Modifiers);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the key's name
    // tells which row failed.
    EXPECT_EQ(binding.Target, c.Target) << SDL_GetKeyName(c.Key) << " modifiers " << c.Modifiers;
    EXPECT_EQ(binding.Value, c.Value) << SDL_GetKeyName(c.Key) << " modifiers " << c.Modifiers;
  }
}

// Looks the map up backwards, from code to key, by trying every candidate for each code.
TEST(WindowKeyMap, EveryShortcutCodeOfTheMenuHasAHostKey) {
  // The ten codes that run the five button commands.
  const std::uint8_t shortcuts[] = {0x5D, 0x5E, 0x5F, 0x60, 0x61, 0x6E, 0x70, 0x4E, 0x4B, 0x01};
  const SDL_Keycode candidates[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5, SDLK_PAGEUP,
                                    SDLK_PAGEDOWN, SDLK_s, SDLK_h, SDLK_ESCAPE};
  for (std::uint8_t code : shortcuts) {
    int found = 0;
    for (SDL_Keycode key : candidates) {
      KeyBinding binding = FindKeyBinding(key, KMOD_NONE);
      // The target is compared too, since the value alone cannot tell a key code from a matrix key
      // number.
      if (binding.Target == KeyTarget::Code && binding.Value == code) ++found;
    }
    // Counting all matches, not stopping at the first, tells a code without a key (0) from one
    // shared by two candidates (2). The cast prints a number instead of a character.
    EXPECT_EQ(found, 1) << "code " << int(code);
  }
}

// Left and right have separate bits, so both held can be told apart from either alone; the middle
// and extra buttons give no bit.
TEST(WindowKeyMap, MouseButtonsGiveThePointerButtonBits) {
  const struct {
    std::uint8_t Button;
    std::uint8_t Bit;
  } cases[] = {
      {SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 0}, {SDL_BUTTON_X1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ButtonBit(c.Button), c.Bit) << int(c.Button);
}

}  // namespace
