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
inline constexpr int NoticeCellWidth = 8, NoticeLineHeight = 16;

// The text (ASCII; other bytes show as "?") in the text layer's font, with a
// margin of half a character around it.
NoticeImage DrawNoticeImage(std::string_view ascii);
// Draws text with its top left corner at (left, top), a wide character in
// two cells and one without a glyph as "?"; returns the x after it. Nothing
// is drawn outside the image.
int DrawNoticeText(NoticeImage& image, int left, int top, std::u32string_view text, std::uint32_t colour);
// The cells text takes: two for a wide character, one for any other.
int NoticeTextCells(std::u32string_view text);
