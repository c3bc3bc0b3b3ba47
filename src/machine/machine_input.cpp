// The mouse and keyboard firmware, and the host side that feeds them.
#include <cstring>

#include "machine/machine.h"
#include "machine/machine_poll.h"

namespace {

// A size in bytes used as a count of entries, which holds only while an entry is one byte.
constexpr int KeyBufferSize = sizeof(MachineState::KeyBuffer);

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Saturates where a plain cast would wrap: 40000 becomes 32767, not -25536.
std::int16_t ToWord(int value) { return static_cast<std::int16_t>(Clamp(value, -32768, 32767)); }

void PlacePointer(int x, int y) {
  Machine().PointerX = Clamp(x, 0, ScreenWidth - 1);
  Machine().PointerY = Clamp(y, 0, ScreenHeight - 1);
}

}  // namespace

// Keyboard.

void KeyboardSetMode(std::uint16_t mode) { Machine().KeyboardMode = mode; }

// Polls first, so a key the host delivers during this call can be taken at once. With an empty
// buffer, code is left unchanged.
bool KeyboardTakeKey(std::uint8_t& code) {
  MachinePollHost(PollKind::InputRead);
  MachineState& m = Machine();
  if (m.KeyBufferCount == 0) return false;
  code = m.KeyBuffer[m.KeyBufferHead];
  m.KeyBufferHead = (m.KeyBufferHead + 1) % KeyBufferSize;
  --m.KeyBufferCount;
  return true;
}

void KeyboardReadMatrix(std::uint8_t matrix[16]) {
  MachinePollHost(PollKind::InputRead);
  std::memcpy(matrix, Machine().KeyMatrix, sizeof Machine().KeyMatrix);
}

// Mouse.

void MouseStart() { Machine().MouseStarted = true; }

void MouseEnd() {
  Machine().MouseStarted = false;
  Machine().PointerShown = false;
}

void MouseShowPointer(bool show) { Machine().PointerShown = show; }

void MouseRead(std::uint8_t& buttons, std::int16_t& x, std::int16_t& y) {
  MachinePollHost(PollKind::InputRead);
  buttons = Machine().PointerButtons;
  // The cast loses nothing, because PlacePointer keeps the position within the screen.
  x = static_cast<std::int16_t>(Machine().PointerX);
  y = static_cast<std::int16_t>(Machine().PointerY);
}

// Placing the pointer from the program moves it without counting motion.
void MouseSetPosition(std::int16_t x, std::int16_t y) { PlacePointer(x, y); }

// Reading consumes the motion: both sums restart at zero, so each movement is reported once.
void MouseMotion(std::int16_t& dx, std::int16_t& dy) {
  MachinePollHost(PollKind::InputRead);
  dx = ToWord(Machine().MotionX);
  dy = ToWord(Machine().MotionY);
  Machine().MotionX = 0;
  Machine().MotionY = 0;
}

// Host side.

void MachineMovePointer(int x, int y) {
  // Must come before PlacePointer, which overwrites the position the difference is taken from. The
  // unclamped target is used, so motion still counts at the edge: from x 639, a move to 650 adds
  // 11 while the pointer stays at 639.
  MachineAddMotion(x - Machine().PointerX, y - Machine().PointerY);
  PlacePointer(x, y);
}

void MachineAddMotion(int dx, int dy) {
  Machine().MotionX = Clamp(Machine().MotionX + dx, -32768, 32767);
  Machine().MotionY = Clamp(Machine().MotionY + dy, -32768, 32767);
}

void MachineSetButtons(std::uint8_t buttons) { Machine().PointerButtons = buttons & 3; }

void MachineSetKey(int keyNumber, bool down) {
  if (keyNumber < 0 || keyNumber >= 128) return;
  // Eight keys to a byte, lowest bit first: key 10 is bit 2 (04h) of byte 1.
  std::uint8_t bit = static_cast<std::uint8_t>(1u << (keyNumber % 8));
  if (down)
    Machine().KeyMatrix[keyNumber / 8] |= bit;
  else
    Machine().KeyMatrix[keyNumber / 8] &= static_cast<std::uint8_t>(~bit);
}

// A full buffer drops the new code, as a keyboard buffer does.
void MachinePushKeyCode(std::uint8_t code) {
  MachineState& m = Machine();
  if (m.KeyBufferCount == KeyBufferSize) return;
  // The first free slot lies count entries after the head, wrapping at the end of the ring;
  // KeyboardTakeKey removes from the head, so codes leave in arrival order.
  m.KeyBuffer[(m.KeyBufferHead + m.KeyBufferCount) % KeyBufferSize] = code;
  ++m.KeyBufferCount;
}
