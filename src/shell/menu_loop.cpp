// The menu loop: follows the cell under the pointer, lets the direction keys
// move the pointer from cell to cell, highlights the cell and shows its label,
// and hands selections and shortcut keys to the commands.
#include "shell/menu_loop.h"

#include "base/console_goto.h"
#include "base/data_area.h"
#include "base/input.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "menu/menu_commands.h"
#include "present/open_item.h"

// Shift-JIS bytes of the five button names.
const std::string_view ButtonLabels[5] = {
    "\x91\x4f\x83\x79\x81\x5b\x83\x57",  // 前ページ
    "\x8e\x9f\x83\x79\x81\x5b\x83\x57",  // 次ページ
    "\x98\x41\x91\xb1\x95\x5c\x8e\xa6",  // 連続表示
    "\x82\x67\x82\x64\x82\x6b\x82\x6f",  // ＨＥＬＰ
    "\x8f\x49\x97\xb9",                  // 終了
};

// Key codes that run a button command straight away: position i runs i mod 5.
const std::uint8_t ButtonKeyTable[10] = {0x5D, 0x5E, 0x5F, 0x60, 0x61, 0x6E, 0x70, 0x4E, 0x4B, 0x01};

namespace {

constexpr int CellWidth = 128, CellHeight = 80;
constexpr int BarLeft = 464, BarRight = 623, BarTop = 32, BarBottom = 63, ButtonSize = 32;
constexpr int BarRowY = 40;
constexpr int LabelColumn = 5, LabelLine = 4;
constexpr std::uint8_t PlaneThreeOnly = 0x08;
constexpr std::uint16_t HighlightOn = 0xFFFF, HighlightOff = 0x0000;

// Set once a command or an opened item has returned to the menu: a cached
// page comes up in a millisecond, far sooner than a click ends, so the button
// or key of that selection (or the one that stopped a slideshow, or an arrow
// key still held from panning) must be let go before anything is selected
// or moved again.
bool AwaitingRelease = false;

std::string_view ButtonLabel(int column) {
  return column >= 0 && column < 5 ? ButtonLabels[column] : std::string_view();
}

std::uint16_t CellOffset(int column, int row) {
  return static_cast<std::uint16_t>(row * CellHeight * BytesPerLine + column * (CellWidth / 8));
}

// Moves the pointer by the held direction keys, one cell (or one button on
// the bar) per key, judged from the cell of the previous pass.
void MoveByKeys(std::uint16_t flags, int column, int row) {
  int x = PointerX, y = PointerY;
  if (flags & InputUp) {
    if (row > 1) {
      y -= CellHeight;
    } else if (row == 1) {
      y = BarRowY;
      x = x < BarLeft ? BarLeft : (x > BarRight ? BarRight : x);
    }
  }
  if ((flags & InputDown) && row < 4) y += CellHeight;
  if ((flags & InputLeft) && column > 0) x -= row > 0 ? CellWidth : ButtonSize;
  if ((flags & InputRight) && column < 4) x += row > 0 ? CellWidth : ButtonSize;
  SetPointer(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

// The cell under the pointer; on row 0 a button of the bar or none (-1).
void MapPointerToCell() {
  CursorCol = static_cast<std::int16_t>(PointerX / CellWidth);
  CursorRow = static_cast<std::int16_t>(PointerY / CellHeight);
  if (PointerX >= BarLeft && PointerX <= BarRight && PointerY >= BarTop && PointerY <= BarBottom) {
    CursorCol = static_cast<std::int16_t>((PointerX - BarLeft) / ButtonSize);
  } else if (CursorRow == 0) {
    CursorCol = -1;
  }
}

void ShowLabel() {
  ConsoleGoto(LabelColumn, LabelLine);
  ConsoleWrite("\t\t\t\t\t\t\t\t");
  if (MenuItemIndex > LastItem) return;
  ShortString<50> label;
  label.Assign(CursorRow == 0 ? ButtonLabel(CursorCol) : ItemTitles[MenuItemIndex].View());
  ConsoleGoto(LabelColumn, LabelLine);
  ConsoleWrite("\x1b[30m");
  ConsoleWrite(label.View());
  ConsoleWrite("\x1b[m");
}

void RedrawCell(int previousColumn, int previousRow) {
  HidePointer();
  if (previousRow > 0) HighlightCell(CellOffset(previousColumn, previousRow), HighlightOff);
  if (CursorRow > 0) HighlightCell(CellOffset(CursorCol, CursorRow), HighlightOn);
  ShowLabel();
  ShowPointer();
}

void SelectUnderPointer() {
  HidePointer();
  if (CursorRow > 0) {
    OpenItem(ItemNames[MenuItemIndex].View());
  } else {
    ButtonCommand(CursorCol);
  }
  ShowPointer();
}

void RunShortcutKey() {
  std::uint8_t code = ReadKeyCode();
  if (code == 0) return;
  for (int i = 0; i < 10; ++i) {
    if (ButtonKeyTable[i] == code) {
      ButtonCommand(static_cast<std::int16_t>(i % 5));
      AwaitingRelease = true;
      return;
    }
  }
}

void MenuPass() {
  int previousColumn = CursorCol, previousRow = CursorRow;
  ReadPointer();
  while (InputFlags != 0) InputFlags = PollInputFlags();
  InputFlags = PollInputFlags();
  if (PointerButtons == 0 && InputFlags == 0) AwaitingRelease = false;
  if (InputFlags != 0 && !AwaitingRelease) MoveByKeys(InputFlags, previousColumn, previousRow);
  MapPointerToCell();
  MenuItemIndex = static_cast<std::int16_t>(CursorRow * 5 + CursorCol - 5 + MenuPage * 20 + FirstMenuItem);
  if (CursorCol != previousColumn || CursorRow != previousRow) RedrawCell(previousColumn, previousRow);
  if (!AwaitingRelease && MenuItemIndex <= LastItem && (PointerButtons == 1 || InputFlags > 15)) {
    SelectUnderPointer();
    AwaitingRelease = true;
  }
  RunShortcutKey();
}

}  // namespace

void HighlightCell(std::uint16_t planeOffset, std::uint16_t value) {
  ScreenSetPlaneRegister(PlaneThreeOnly);
  for (int line = 0; line < CellHeight; ++line) {
    auto lineStart = static_cast<std::uint16_t>(planeOffset + line * BytesPerLine);
    for (int word = 0; word < CellWidth / 16; ++word) {
      ScreenWriteWord(static_cast<std::uint16_t>(lineStart + word * 2), value);
    }
  }
}

[[noreturn]] void MenuLoop() {
  AwaitingRelease = false;
  for (;;) MenuPass();
}
