// The window host in-process, on SDL's dummy video driver: desktop events
// pushed into SDL's queue reach the machine as the program reads it, and the
// window shows the screen scaled, letterboxed and with the pointer arrow.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/shared/real_clock.h"
#include "sdl_host_fixture.h"

namespace {

TEST_F(WindowHost, PointerPositionsGoThroughScaleAndLetterbox) {
  Open(2);
  const struct {
    int WindowX, WindowY;
    int X, Y;
  } moves[] = {
      {0, 0, 0, 0}, {201, 101, 100, 50}, {1279, 799, 639, 399}, {640, 400, 320, 200}, {1500, 900, 639, 399},
  };
  int lastX = 0, lastY = 0;
  for (const auto& move : moves) {
    PushMotion(move.WindowX, move.WindowY);
    EXPECT_TRUE(ReadUntil([&] { return Machine().PointerX == move.X && Machine().PointerY == move.Y; }))
        << move.WindowX << "," << move.WindowY << " gave " << Machine().PointerX << "," << Machine().PointerY;
    std::int16_t dx = 0, dy = 0;
    MouseMotion(dx, dy);
    EXPECT_EQ(dx, move.X - lastX) << "motion counts follow the pointer";
    EXPECT_EQ(dy, move.Y - lastY);
    lastX = move.X;
    lastY = move.Y;
  }
  // A resized window: the screen fills its width (1400x875, 62 lines down).
  SDL_SetWindowSize(host_->Window(), 1400, 1000);
  PushMotion(70, 62 + 70);
  EXPECT_TRUE(ReadUntil([] { return Machine().PointerX == 32 && Machine().PointerY == 32; }))
      << Machine().PointerX << "," << Machine().PointerY;
}

TEST_F(WindowHost, QuickClickIsHeldLongEnoughToBeSeen) {
  Open(1);
  const struct {
    std::uint8_t Button, Bit;
  } cases[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}};
  for (const auto& c : cases) {
    PushButton(c.Button, true, 30, 40);
    PushButton(c.Button, false, 30, 40);
    std::uint64_t end = Machine().RetracesBegun + 30;
    std::uint64_t downAt = 0, upAt = 0;
    bool down = false, up = false;
    while (Machine().RetracesBegun < end && !up) {
      std::uint8_t buttons = 0;
      std::int16_t x = 0, y = 0;
      MouseRead(buttons, x, y);
      if (!down && buttons == c.Bit) {
        down = true;
        downAt = Machine().RetracesBegun;
        EXPECT_EQ(x, 30);
        EXPECT_EQ(y, 40);
      }
      if (down && buttons == 0) {
        up = true;
        upAt = Machine().RetracesBegun;
      }
    }
    EXPECT_TRUE(down) << int(c.Button);
    EXPECT_TRUE(up) << int(c.Button);
    EXPECT_GE(upAt, downAt + 1) << "held across a retrace";
  }
}

TEST_F(WindowHost, KeysReachTheMatrixAndTheKeyBuffer) {
  Open(1);
  PushKey(SDLK_SPACE, true);
  PushKey(SDLK_F4, true);
  PushKey(SDLK_F4, true, KMOD_NONE, 1);  // a repeat gives no second code
  PushKey(SDLK_F4, false);
  PushKey(SDLK_RETURN, true, KMOD_LALT);  // fullscreen, not a select key
  PushKey(SDLK_ESCAPE, true);
  std::vector<int> codes;
  EXPECT_TRUE(ReadUntil([&] {
    std::uint8_t code = 0;
    if (KeyboardTakeKey(code)) codes.push_back(code);
    return codes.size() == 2;
  }));
  EXPECT_EQ(codes, (std::vector<int>{0x60, 0x01}));  // the events behind the codes came in too
  EXPECT_TRUE(KeyHeld(0x35));
  EXPECT_FALSE(KeyHeld(0x1D));
  std::uint8_t code = 0;
  EXPECT_FALSE(KeyboardTakeKey(code)) << int(code);

  PushKey(SDLK_SPACE, false);
  EXPECT_TRUE(ReadUntil([] { return !KeyHeld(0x35); }));

  // Keys held when the window loses the focus are let go.
  PushKey(SDLK_UP, true);
  EXPECT_TRUE(ReadUntil([] { return KeyHeld(0x4D); }));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  EXPECT_TRUE(ReadUntil([] { return !KeyHeld(0x4D); }));
}

TEST_F(WindowHost, ClosingRunsTheCloseHandlerOnce) {
  const struct {
    bool PointerShown;
    bool InMenu;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    Open(1);
    MouseShowPointer(c.PointerShown);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    EXPECT_TRUE(ReadUntil([] { return Closes > 0; }));
    ReadFor(2);
    EXPECT_EQ(Closes, 1);
    EXPECT_EQ(ClosedInMenu, c.InMenu);
    TearDown();
  }
}

// A fade as the program makes one: a palette change in every retrace. The
// window draws every frame, yet the program sees each retrace begin, one
// after another, and never misses one.
TEST_F(WindowHost, ProgramWaitingForRetracesSeesEveryOne) {
  Open(2);
  auto waitForRetrace = [] {
    while (ReadRetraceStatus() & 1) {
    }
    while (!(ReadRetraceStatus() & 1)) {
    }
  };
  waitForRetrace();
  for (int step = 0; step < 40; ++step) {
    std::uint64_t before = Machine().RetracesBegun;
    std::uint8_t level = static_cast<std::uint8_t>(step * 6);
    const std::uint8_t grey[8] = {6, 0, 0, 0, 0, level, level, level};
    GraphicsSetPaletteEntry(grey);
    waitForRetrace();
    ASSERT_EQ(Machine().RetracesBegun, before + 1) << "step " << step;
  }
}

// Work between two waits for the retrace (a picture decoded, a page drawn):
// the program polls again only once the retrace it waited for has ended.
// The change it has not seen yet has come already, so the window answers at
// once; a sleep until the change after the present moment would hold the
// machine's clock back by most of a frame at every such poll.
TEST_F(WindowHost, WorkBetweenRetracesCostsTheMachineNoTime) {
  Open(1);
  auto waitForRetrace = [] {
    while (ReadRetraceStatus() & 1) {
    }
    while (!(ReadRetraceStatus() & 1)) {
    }
  };
  const struct {
    const char* What;
    std::chrono::microseconds Work;
  } cases[] = {
      {"work past the retrace's end", std::chrono::microseconds(2000)},
      {"work within the retrace", std::chrono::microseconds(400)},
      {"work of most of a frame", std::chrono::microseconds(12000)},
  };
  constexpr int Cycles = 20;
  for (const auto& c : cases) {
    waitForRetrace();
    std::uint64_t machineStart = host_->Now();
    std::uint64_t realStart = SDL_GetPerformanceCounter();
    std::uint64_t retracesStart = Machine().RetracesBegun;
    for (int cycle = 0; cycle < Cycles; ++cycle) {
      std::this_thread::sleep_for(c.Work);  // no poll meanwhile
      waitForRetrace();
    }
    auto real = static_cast<std::int64_t>(
        TicksFromCounts(SDL_GetPerformanceCounter() - realStart, SDL_GetPerformanceFrequency()));
    auto machine = static_cast<std::int64_t>(host_->Now() - machineStart);
    EXPECT_EQ(Machine().RetracesBegun - retracesStart, static_cast<std::uint64_t>(Cycles)) << c.What;
    // A late wake-up now and then may hold the clock back by a little; the
    // fault held it back by a frame at every cycle.
    std::int64_t behind = real - machine;
    EXPECT_LT(behind, static_cast<std::int64_t>(4 * TicksPerFrame))
        << c.What << ": the machine's clock fell behind by " << behind * 100 / std::int64_t{TicksPerFrame}
        << "% of a frame";
  }
}

// Whole factors draw every screen pixel as a sharp block: at scale 1 and 2,
// in a window that fits the screen's own size (as a smooth fill would too),
// and with --integer in a larger window, in the middle of black bars.
TEST_F(WindowHost, WindowShowsTheScreenScaledWithThePointer) {
  const struct {
    int Scale;
    bool Whole;
    int Width, Height;          // of the window, resized to this when not 0
    int BoxX, BoxY, PixelW, PixelH;  // where screen pixel (0, 0) lies, and its size
  } cases[] = {
      {1, false, 0, 0, 0, 0, 1, 1},
      {2, false, 0, 0, 0, 0, 2, 2},
      {1, true, 1000, 600, 180, 100, 1, 1},
  };
  for (const auto& c : cases) {
    Open(c.Scale, false, c.Whole);
    if (c.Width != 0) SDL_SetWindowSize(host_->Window(), c.Width, c.Height);
    DrawScene();
    auto at = [&](int x, int y) {
      return WindowPixel(c.BoxX + x * c.PixelW + c.PixelW / 2, c.BoxY + y * c.PixelH + c.PixelH / 2);
    };
    SCOPED_TRACE("scale " + std::to_string(c.Scale) + (c.Whole ? " whole" : "") + " window " +
                 std::to_string(c.Width));
    EXPECT_TRUE(ReadUntil([&] { return at(100, 50) == 0xFF0000u; }));
    EXPECT_EQ(at(0, 0), 0x0000FFu);
    EXPECT_EQ(at(639, 399), 0x0000FFu);
    EXPECT_EQ(at(100, 50), 0xFF0000u);
    EXPECT_EQ(at(101, 50), 0x0000FFu);
    EXPECT_EQ(at(300, 200), 0x000000u);  // the arrow's tip: its outline
    EXPECT_EQ(at(301, 203), 0xFFFFFFu);  // inside the arrow
    if (c.BoxX > 0) {
      EXPECT_EQ(WindowPixel(c.BoxX - 1, c.BoxY + 10), 0x000000u);  // the bars are black
      EXPECT_EQ(WindowPixel(c.BoxX + 10, c.BoxY - 1), 0x000000u);
    }
    MouseShowPointer(false);
    EXPECT_TRUE(ReadUntil([&] { return at(300, 200) == 0x0000FFu; })) << "a hidden pointer is not drawn";
    TearDown();
  }
}

// Other sizes fill the window's height or width, keeping the proportions,
// through a sharp and a smooth step: flat areas keep their colour, the bars
// are black, and a lone pixel still shows where it belongs.
TEST_F(WindowHost, OtherSizesAreFilledSmoothly) {
  const struct {
    int Scale;
    bool Aspect;
    int Width, Height;       // the window, resized to this when not 0
    int BoxX, BoxY, BoxW, BoxH;
  } cases[] = {
      {1, false, 1000, 600, 20, 0, 960, 600},
      {2, true, 0, 0, 0, 0, 1280, 960},  // 4:3: 2 lines a line, then 1.2
  };
  for (const auto& c : cases) {
    Open(c.Scale, c.Aspect);
    if (c.Width != 0) SDL_SetWindowSize(host_->Window(), c.Width, c.Height);
    DrawScene();
    SCOPED_TRACE("window " + std::to_string(c.BoxW) + "x" + std::to_string(c.BoxH));
    auto at = [&](double x, double y) {
      return WindowPixel(c.BoxX + static_cast<int>((x + 0.5) * c.BoxW / 640),
                         c.BoxY + static_cast<int>((y + 0.5) * c.BoxH / 400));
    };
    EXPECT_TRUE(ReadUntil([&] { return at(0, 0) == 0x0000FFu; }));
    EXPECT_EQ(at(639, 399), 0x0000FFu);
    EXPECT_EQ(at(500, 300), 0x0000FFu);
    std::uint32_t lone = at(100, 50);
    EXPECT_GT(lone >> 16, lone & 0xFF) << std::hex << lone << " is more red than blue";
    if (c.BoxX > 0) {
      EXPECT_EQ(WindowPixel(c.BoxX - 1, 300), 0x000000u);
      EXPECT_EQ(WindowPixel(c.BoxX + c.BoxW, 300), 0x000000u);
    }
    TearDown();
  }
}

}  // namespace
