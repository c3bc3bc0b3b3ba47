// The soak's input: a headless script of seeded random moves, clicks, keys,
// page turns, slideshows, help and opened items over a collection's menu,
// ending on the quit button. The same seed always gives the same script.
#pragma once

#include <cstdint>
#include <string>

// A script of at least `frames` frames of input that plays to its end: only
// the final click on the quit button ends the program. The quit codes are
// never typed; a select key is pressed only SelectGapFrames after a move off
// the quit button, with nothing that moves the pointer in between (the menu
// reads the pointer and the keys at different moments, so a key pressed in
// the frame of a move may meet the pointer where it was before); and an
// arrow key is pressed only after a move to a place from which one step
// cannot reach the quit button.
inline constexpr int SelectGapFrames = 2;
std::string MakeSoakScript(std::uint32_t seed, long frames);
