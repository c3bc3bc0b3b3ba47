// Picture output: decoded four-line groups onto the drawing page through the
// put-block call and into the OffscreenStore; strips drawn back from it.
#pragma once

#include <cstdint>

#include "pi/pi_decoder.h"

// Takes the completed four-line area; returns true when LinesLeft reached 0.
bool OutputGroup(CodecWorkArea& area);
void DrawRowStrip(std::uint16_t column, std::uint16_t line, std::uint16_t screenX, std::uint16_t screenY);
void DrawColumnStrip(std::uint16_t column, std::uint16_t line, std::uint16_t screenX, std::uint16_t screenY);
