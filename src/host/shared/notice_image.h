// A short line of text that a host lays over the picture for a moment (the
// screenshot key's "saved NAME"): light glyphs on a dark box, never part of
// the machine's pages or of a saved screen.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct NoticeImage {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0xAARRGGBB, row after row
};

inline constexpr std::uint32_t NoticeBoxColour = 0xE0202020;
inline constexpr std::uint32_t NoticeTextColour = 0xFFF0F0F0;

// The text (ASCII; other bytes show as "?") in the text layer's font, with a
// margin of half a character around it.
NoticeImage DrawNoticeImage(std::string_view ascii);
