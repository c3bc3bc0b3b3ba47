// The input layer: the pointer through the mouse firmware, the six keys of
// InputFlags through the key matrix, and the key buffer (whose Escape the
// viewers close on).
#include "base/input.h"

#include "base/data_area.h"
#include "machine/machine.h"

namespace {

// The key numbers of the six InputFlags bits, in bit order.
constexpr std::uint8_t InputKeys[6] = {KeyUp, KeyDown, KeyLeft, KeyRight, KeySpace, KeyReturn};

}  // namespace

void ReadPointer() {
  std::uint8_t buttons = 0;
  std::int16_t x = 0, y = 0;
  MouseRead(buttons, x, y);
  PointerButtons = buttons;
  PointerX = x;
  PointerY = y;
}

void SetPointer(std::int16_t x, std::int16_t y) {
  PointerX = x;
  PointerY = y;
  MouseSetPosition(x, y);
}

void ReadPointerMotion(std::int16_t& dx, std::int16_t& dy) { MouseMotion(dx, dy); }

void ShowPointer() { MouseShowPointer(true); }

void HidePointer() { MouseShowPointer(false); }

bool IsKeyDown(std::uint8_t keyNumber) {
  KeyboardReadMatrix(KeyMatrix);
  return (KeyMatrix[(keyNumber >> 3) & 15] >> (keyNumber & 7)) & 1;
}

std::uint16_t PollInputFlags() {
  std::uint16_t flags = 0;
  for (int bit = 0; bit < 6; ++bit) {
    if (IsKeyDown(InputKeys[bit])) flags |= static_cast<std::uint16_t>(1u << bit);
  }
  return flags;
}

std::uint16_t PollViewerFlags() {
  std::uint16_t flags = PollInputFlags();
  for (std::uint8_t code = ReadKeyCode(); code != 0; code = ReadKeyCode()) {
    if (code == EscapeCode) flags |= InputEscape;
  }
  return flags;
}

void WaitForInput() {
  for (;;) {
    ReadPointer();
    if (PointerButtons != 0) return;
    if (PollViewerFlags() != 0) return;
  }
}

std::uint8_t ReadKeyCode() {
  std::uint8_t code = 0;
  return KeyboardTakeKey(code) ? code : 0;
}

void DropTypedKeys() {
  while (ReadKeyCode() != 0) {
  }
}
