// The soak's input: a headless script of seeded random moves, clicks, keys,
// page turns, slideshows, help and opened items over a collection's menu,
// ending on the quit button. The same seed always gives the same script.
#pragma once

#include <cstdint>
#include <string>

// A script of at least `frames` frames of input. The pointer is never put
// on the quit button, and every press that could select is made after a
// move to a place off it, so only the final click on it ends the program.
std::string MakeSoakScript(std::uint32_t seed, long frames);
