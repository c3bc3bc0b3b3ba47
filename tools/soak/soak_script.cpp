// The soak's script generator; see soak_script.h.
#include "soak_script.h"

#include <random>
#include <string>

namespace {

// The quit button of the bar (the fifth of its 32-pixel buttons).
constexpr int QuitLeft = 592, QuitRight = 623, BarTop = 32, BarBottom = 63;

const char* const ArrowKeys[] = {"up", "down", "left", "right"};
const char* const EndKeys[] = {"space", "return"};
// Shortcut codes of the first four commands; quit's (pf5, 01h) are left out.
const char* const CommandCodes[] = {"pf1", "pf2", "0x6E", "0x70"};

struct Writer {
  std::mt19937 Random;
  std::string Script;
  long Frames = 0;

  // 0 .. n-1; the modulo keeps the draw the same on every standard library.
  int Below(int n) { return static_cast<int>(Random() % static_cast<std::uint32_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  void Line(const std::string& line) { Script += line + "\n"; }
  void Wait(int frames) {
    Line("wait " + std::to_string(frames));
    Frames += frames;
  }
  void Tap(const char* what, const std::string& name) {  // click or press: two frames held
    Line(std::string(what) + " " + name);
    Frames += 2;
  }
  // Anywhere but the quit button.
  void MoveSafely() {
    int x, y;
    do {
      x = Below(640);
      y = Below(400);
    } while (x >= QuitLeft && x <= QuitRight && y >= BarTop && y <= BarBottom);
    Line("move " + std::to_string(x) + " " + std::to_string(y));
  }
  void MoveToCell() { Line("move " + std::to_string(Below(640)) + " " + std::to_string(Between(80, 399))); }
};

void Select(Writer& w) {
  if (w.Below(3) == 0) {
    w.Line("move " + std::to_string(w.Between(464, QuitLeft - 1)) + " " + std::to_string(w.Between(BarTop, BarBottom)));
  } else {
    w.MoveToCell();
  }
  if (w.Below(2) == 0) {
    w.Tap("click", "left");
  } else {
    w.Tap("press", EndKeys[w.Below(2)]);
  }
  w.Wait(w.Between(5, 120));
}

void HoldKey(Writer& w, const char* key, int low, int high) {
  w.Line(std::string("hold ") + key);
  w.Wait(w.Between(low, high));
  w.Line(std::string("release ") + key);
}

// One action of the soak, by weight.
void Action(Writer& w) {
  int roll = w.Below(100);
  if (roll < 22) {
    w.MoveSafely();
    w.Wait(w.Between(1, 10));
  } else if (roll < 30) {
    w.Line("motion " + std::to_string(w.Between(-200, 200)) + " " + std::to_string(w.Between(-200, 200)));
    w.Wait(w.Between(1, 5));
  } else if (roll < 40) {
    w.Tap("press", ArrowKeys[w.Below(4)]);
    w.Wait(w.Between(1, 5));
  } else if (roll < 46) {
    HoldKey(w, ArrowKeys[w.Below(4)], 2, 20);
  } else if (roll < 58) {
    Select(w);
  } else if (roll < 66) {  // ends a viewer; in the menu it selects where the pointer is
    w.MoveSafely();
    w.Tap("press", EndKeys[w.Below(2)]);
    w.Wait(w.Between(10, 100));
  } else if (roll < 70) {
    w.Line("down left\ndown right");
    w.Wait(w.Between(2, 6));
    w.Line("up left\nup right");
  } else if (roll < 73) {
    w.Tap("click", "right");
  } else if (roll < 81) {
    w.Line(std::string("type ") + CommandCodes[w.Below(4)]);
    w.Wait(w.Between(10, 150));
  } else if (roll < 83) {
    w.Line(w.Below(2) == 0 ? "type pf3" : "type 0x4E");  // the slideshow
    w.Wait(w.Between(100, 800));
  } else if (roll < 86) {
    w.Line(w.Below(2) == 0 ? "type pf4" : "type 0x4B");  // help
    w.Wait(w.Between(10, 100));
  } else if (roll < 97) {
    w.Wait(w.Between(1, 120));
  } else if (roll < 99) {  // held long enough to stop a slideshow
    w.MoveSafely();
    HoldKey(w, EndKeys[w.Below(2)], 30, 80);
  } else {
    w.Line("snap soak.png");
  }
}

}  // namespace

std::string MakeSoakScript(std::uint32_t seed, long frames) {
  Writer w{std::mt19937(seed), "", 0};
  w.Line("# soak: seed " + std::to_string(seed) + ", " + std::to_string(frames) + " frames");
  w.Wait(300);  // the opening pictures and the first menu page
  while (w.Frames < frames) Action(w);
  w.Line("snap soak-end.png");  // the run got this far
  // Out of any viewer or slideshow, back on the menu, then the quit button.
  // Codes typed while a viewer was up are still waiting in the key buffer
  // and may open the help or a slideshow again: so a few rounds.
  for (int round = 0; round < 8; ++round) {
    w.Line("move 100 10");
    HoldKey(w, "return", 150, 150);
    w.Wait(30);
    w.Line("move " + std::to_string(QuitLeft + 8) + " " + std::to_string(BarTop + 13));
    w.Wait(2);
    w.Tap("click", "left");
    w.Wait(100);
  }
  return w.Script;
}
