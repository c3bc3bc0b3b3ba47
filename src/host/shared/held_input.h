// The desktop's keys and buttons as a host hands them to the machine, with
// the rule every host keeps: a press stays in the machine state for at least
// two frames of machine time, long enough for any polling loop to see it; a
// release that comes sooner waits until then.
#pragma once

#include <cstdint>

#include "machine/host.h"

inline constexpr std::uint64_t HoldTicks = 2 * TicksPerFrame;
inline constexpr int MatrixKeys = 128;

class HeldInput {
 public:
  // Presses and releases at machine time `now`; they reach the machine at
  // once. Buttons are the pointer's bits (1 left, 2 right).
  void PressButton(std::uint8_t bit, std::uint64_t now);
  void ReleaseButton(std::uint8_t bit);
  void PressKey(int keyNumber, std::uint64_t now);
  void ReleaseKey(int keyNumber);
  // Lets go of every key and button held (the window lost the focus and will
  // never see their releases).
  void ReleaseEverything();

  // The machine time before which a release of that button or key must not
  // be delivered; 0 when it may go at once.
  std::uint64_t ButtonReleaseDue(std::uint8_t bit) const;
  std::uint64_t KeyReleaseDue(int keyNumber) const;
  std::uint8_t Buttons() const { return buttons_; }

 private:
  std::uint64_t buttonPressedAt_[2] = {};
  std::uint64_t keyPressedAt_[MatrixKeys] = {};
  bool keyDown_[MatrixKeys] = {};
  std::uint8_t buttons_ = 0;
};
