// The Pi encoder: codes an area, line after line from a source, into a new
// Pi file written through DOS. Its work area lies over the lent work buffer.
#pragma once

#include <cstdint>
#include <string_view>

// Supplies the colours (0..15) of one line of the area being saved.
struct PiLineSource {
  // line counts from 0 (the area's top line); writes width colours.
  void (*ReadLine)(std::uint16_t line, std::uint8_t* colours, void* context);
  void* Context;
};

// The one encode core; width and height as PiSave takes them.
std::int16_t PiEncode(std::string_view name, std::uint16_t workSegment, std::uint16_t workParagraphs,
                      std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                      std::uint8_t options, const std::uint8_t palette[48], std::string_view comment,
                      const PiLineSource& source);
// Saves the area (x, y, width, height) of the drawing page.
std::int16_t PiSave(std::string_view name, std::uint16_t workSegment, std::uint16_t workParagraphs,
                    std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                    std::uint8_t options, const std::uint8_t palette[48], std::string_view comment);

enum SaveOption : std::uint8_t {
  SaveDefaultPalette = 0x01,
  SaveAspect = 0x02,
};
