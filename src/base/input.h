// The input layer every loop that waits for the user reuses.
#pragma once

#include <cstdint>

// Bit n stands for the nth key of InputKeys in input.cpp, so both orders must change together.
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

void ReadPointer();
void SetPointer(std::int16_t x, std::int16_t y);
void ReadPointerMotion(std::int16_t& dx, std::int16_t& dy);
void ShowPointer();
void HidePointer();
// Byte keyNumber / 8, bit keyNumber % 8: KeyUp, 0x4D, is byte 9, bit 5.
bool IsKeyDown(std::uint8_t keyNumber);
std::uint16_t PollInputFlags();
void WaitForInput();
std::uint8_t ReadKeyCode();
