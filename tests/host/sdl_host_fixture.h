// The window host in-process on SDL's dummy video driver, for the window
// tests: desktop events are pushed into SDL's queue and reach the machine as
// the test reads it, like the program would.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host/sdl/sdl_window.h"
#include "machine/console.h"
#include "machine/machine.h"

// How often, and how, the close handler was called.
inline int Closes = 0;
inline bool ClosedInMenu = false;

inline void RecordClose(bool menuRunning) {
  ++Closes;
  ClosedInMenu = menuRunning;
}

class WindowHost : public ::testing::Test {
 protected:
  // The dummy desktop is 1024x768, where only scale 1 fits: a window of a
  // larger scale is opened at 1 and resized.
  void Open(int scale, bool aspect = false, bool whole = false) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    HostOptions options;
    options.Scale = 1;
    options.Aspect = aspect;
    options.WholeScale = whole;
    host_ = std::make_unique<SdlHost>(options);
    host_->SetCloseHandler(RecordClose);
    MachineReset(host_.get());
    ConsoleReset();
    std::string error;
    ASSERT_TRUE(host_->OpenWindow("test.lst", error)) << error;
    if (scale > 1) SDL_SetWindowSize(host_->Window(), 640 * scale, (aspect ? 480 : 400) * scale);
    MouseStart();
    Closes = 0;
  }

  void TearDown() override {
    Machine().TheHost = nullptr;
    host_.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  static void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
  }

  static void PushButton(std::uint8_t button, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    Push(event);
  }

  static void PushKey(SDL_Keycode key, bool down, std::uint16_t modifiers = KMOD_NONE, int repeat = 0) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = static_cast<std::uint8_t>(repeat);
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    Push(event);
  }

  static bool KeyHeld(int keyNumber) {
    std::uint8_t matrix[16];
    KeyboardReadMatrix(matrix);
    return (matrix[keyNumber / 8] >> (keyNumber % 8)) & 1;
  }

  // Reads the pointer until frames have passed.
  static void ReadFor(std::uint64_t frames) {
    std::uint64_t end = Machine().RetracesBegun + frames;
    std::uint8_t buttons = 0;
    std::int16_t x = 0, y = 0;
    while (Machine().RetracesBegun < end) MouseRead(buttons, x, y);
  }

  // Reads the pointer until done() holds, for at most a second of frames
  // (the host takes events in between reads, and draws after retraces).
  template <typename Done>
  static bool ReadUntil(Done done) {
    std::uint64_t end = Machine().RetracesBegun + 60;
    std::uint8_t buttons = 0;
    std::int16_t x = 0, y = 0;
    while (!done()) {
      if (Machine().RetracesBegun >= end) return false;
      MouseRead(buttons, x, y);
    }
    return true;
  }

  // The window's pixel (x, y) as 0xRRGGBB.
  std::uint32_t WindowPixel(int x, int y) {
    SDL_Renderer* renderer = SDL_GetRenderer(host_->Window());
    SDL_Rect one = {x, y, 1, 1};
    std::uint8_t rgb[4] = {};
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB24, rgb, 4), 0) << SDL_GetError();
    return (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
  }

  std::unique_ptr<SdlHost> host_;
};

// A page of colour 1 (level 15 blue, shown as 0000FFh) with one pixel of
// colour 2 (level 15 red, FF0000h) at (100, 50), the pointer at (300, 200).
inline void DrawScene() {
  const std::uint8_t blue[8] = {6, 0, 1, 0, 0, 0x00, 0x00, 0xF0};
  const std::uint8_t red[8] = {6, 0, 2, 0, 0, 0xF0, 0x00, 0x00};
  GraphicsSetPaletteEntry(blue);
  GraphicsSetPaletteEntry(red);
  ScreenSetPlaneRegister(0x01);
  for (int offset = 0; offset < PlaneBytes; ++offset) ScreenWriteByte(static_cast<std::uint16_t>(offset), 0xFF);
  ScreenWriteByte(50 * BytesPerLine + 100 / 8, static_cast<std::uint8_t>(~(0x80 >> (100 % 8))));
  ScreenSetPlaneRegister(0x02);
  ScreenWriteByte(50 * BytesPerLine + 100 / 8, 0x80 >> (100 % 8));
  MachineMovePointer(300, 200);
  MouseShowPointer(true);
}
