// The pointer arrow the window draws over the screen while the program
// shows the pointer: white with a black outline, its tip on the position.
#pragma once

#include <cstdint>

inline constexpr int ArrowWidth = 12;
inline constexpr int ArrowHeight = 19;

// Draws the arrow with its tip at (x, y) into 640x400 RGB bytes; the parts
// that fall off the screen are left out.
void DrawPointerArrow(std::uint8_t* rgb, int x, int y);
