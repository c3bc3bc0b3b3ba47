// What a codec result means, in words, for messages.
#pragma once

#include <cstdint>
#include <string>

std::string PiResultText(std::int16_t result);
