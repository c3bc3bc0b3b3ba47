// The menu loop: the only main loop of the program.
#pragma once

#include <cstdint>
#include <string_view>

extern const std::string_view ButtonLabels[5];  // index -1 is the empty label
extern const std::uint8_t ButtonKeyTable[10];

[[noreturn]] void MenuLoop();
void HighlightCell(std::uint16_t planeOffset, std::uint16_t value);
