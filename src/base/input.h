// The input layer every loop that waits for the user reuses.
#pragma once

#include <cstdint>

enum InputFlag : std::uint16_t {
  InputUp = 1,
  InputDown = 2,
  InputLeft = 4,
  InputRight = 8,
  InputSpace = 16,
  InputReturn = 32,
};
inline constexpr std::uint8_t KeyUp = 0x4D, KeyDown = 0x50, KeyLeft = 0x4F, KeyRight = 0x51,
                              KeySpace = 0x35, KeyReturn = 0x1D;
// The viewers' seventh bit: Escape was typed. It is above 15, so a viewer
// closes on it as on Space and Return.
inline constexpr std::uint16_t InputEscape = 64;
inline constexpr std::uint8_t EscapeCode = 0x01;

void ReadPointer();
void SetPointer(std::int16_t x, std::int16_t y);
void ReadPointerMotion(std::int16_t& dx, std::int16_t& dy);
void ShowPointer();
void HidePointer();
bool IsKeyDown(std::uint8_t keyNumber);
std::uint16_t PollInputFlags();
// What the viewers poll: PollInputFlags, with InputEscape when Escape was
// typed since the last poll. The codes typed are taken out of the key buffer:
// while a picture, a document or a slideshow is up, no other key acts.
std::uint16_t PollViewerFlags();
// Waits for a pointer button, an InputFlags key or Escape.
void WaitForInput();
std::uint8_t ReadKeyCode();
// Empties the key buffer, so that keys typed while a viewer was up do not
// act once the menu is back.
void DropTypedKeys();
