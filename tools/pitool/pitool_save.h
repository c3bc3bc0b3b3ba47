// Pi pictures written by pitool: the encoder writes into a temporary file
// made beside the target, renamed over the target only when the encoder
// succeeded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pi/pi_encoder.h"

// What the encoder is asked to write.
struct PiPictureToSave {
  std::uint16_t Width = 0, Height = 0;
  std::uint8_t Options = 0;
  const std::uint8_t* Palette = nullptr;  // 48 bytes
  std::string_view Comment;               // Shift-JIS
  std::int16_t X = 0, Y = 0;
  PiLineSource Source{};
};

// Encodes the picture into out. Returns the encoder's result (0: written),
// or -1 when out could not be begun or committed; reason says what went
// wrong. On any failure out is as it was and no temporary file is left.
std::int16_t SavePi(const std::string& out, const PiPictureToSave& picture, std::string& reason);
