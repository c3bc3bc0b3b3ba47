// The five commands of the button bar.
#pragma once

#include <cstdint>

void ButtonCommand(std::int16_t command);
void Slideshow();
