// The console: standard output of the program. Before the set-up sequence
// ESC "[1v" and after ESC "[0v" bytes go to the host's standard output as
// UTF-8; in between they go to the 80x25 text layer over the graphics.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int TextRows = 25;
inline constexpr int TextColumns = 80;

struct TextCell {
  char32_t Code = 0;        // 0: no character, the cell is transparent
  std::uint8_t Colour = 7;  // 0..7: black, red, green, yellow, blue, magenta, cyan, white
  std::uint8_t Half = 0;    // 0 single cell, 1 left and 2 right half of a double-byte character
};

struct ConsoleState {
  TextCell Cells[TextRows][TextColumns];
  int Row = 0, Column = 0;    // 0-based cursor
  std::uint8_t Colour = 7;
  bool TextLayerActive = false;
  // Escape sequence and double-byte parsing state.
  char Pending[32] = {};
  int PendingLength = 0;
  std::uint8_t LeadByte = 0;
};

ConsoleState& Console();
void ConsoleReset();
// Interprets the bytes; returns false when the host's output failed.
bool ConsoleWriteBytes(std::string_view bytes);
// Drops an escape sequence or a lead byte that a writer left unfinished as
// it ended (a program's output), so that it takes nothing of what follows.
void ConsoleForgetPending();
