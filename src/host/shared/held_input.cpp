/*
 * Keeps which keys and buttons are down and when each was pressed, and passes every accepted
 * change on to the machine at once. It does not delay a release itself: the caller asks for the
 * due time first and holds the release back until then. Numbers outside the two button bits or the
 * key matrix are ignored.
 */
#include "host/shared/held_input.h"

#include "machine/machine.h"

namespace {

// Bit 1 gives slot 0 and bit 2 gives slot 1; other values must be stopped by IsButton first.
int ButtonSlot(std::uint8_t bit) { return bit >> 1; }
bool IsButton(std::uint8_t bit) { return bit == 1 || bit == 2; }
bool IsKey(int keyNumber) { return keyNumber >= 0 && keyNumber < MatrixKeys; }

}  // namespace

void HeldInput::PressButton(std::uint8_t bit, std::uint64_t now) {
  if (!IsButton(bit)) return;
  buttons_ |= bit;
  buttonPressedAt_[ButtonSlot(bit)] = now;
  MachineSetButtons(buttons_);
}

void HeldInput::ReleaseButton(std::uint8_t bit) {
  if (!IsButton(bit)) return;
  buttons_ &= static_cast<std::uint8_t>(~bit);
  MachineSetButtons(buttons_);
}

void HeldInput::PressKey(int keyNumber, std::uint64_t now) {
  if (!IsKey(keyNumber)) return;
  keyDown_[keyNumber] = true;
  keyPressedAt_[keyNumber] = now;
  MachineSetKey(keyNumber, true);
}

void HeldInput::ReleaseKey(int keyNumber) {
  if (!IsKey(keyNumber)) return;
  keyDown_[keyNumber] = false;
  MachineSetKey(keyNumber, false);
}

void HeldInput::ReleaseEverything() {
  for (int key = 0; key < MatrixKeys; ++key) {
    if (keyDown_[key]) MachineSetKey(key, false);
    keyDown_[key] = false;
  }
  buttons_ = 0;
  MachineSetButtons(0);
}

std::uint64_t HeldInput::ButtonReleaseDue(std::uint8_t bit) const {
  return IsButton(bit) ? buttonPressedAt_[ButtonSlot(bit)] + HoldTicks : 0;
}

std::uint64_t HeldInput::KeyReleaseDue(int keyNumber) const {
  // A key that is not down, for instance after ReleaseEverything, gives 0, so its late release is
  // not held back.
  return IsKey(keyNumber) && keyDown_[keyNumber] ? keyPressedAt_[keyNumber] + HoldTicks : 0;
}
