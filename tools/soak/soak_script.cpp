// The soak's script generator; see soak_script.h.
#include "soak_script.h"

#include <random>
#include <string>

namespace {

// The quit button of the bar (the fifth of its 32-pixel buttons), the help
// button before it, and the first row of cells.
constexpr int QuitLeft = 592, QuitRight = 623, BarTop = 32, BarBottom = 63;
constexpr int HelpLeft = 560;
constexpr int FirstRowTop = 80, FirstRowBottom = 159;

const char* const ArrowKeys[] = {"up", "down", "left", "right"};
const char* const EndKeys[] = {"space", "return"};
// Shortcut codes of the first four commands; quit's (pf5, 01h) are left out.
const char* const CommandCodes[] = {"pf1", "pf2", "0x6E", "0x70"};

bool OnQuit(int x, int y) { return x >= QuitLeft && x <= QuitRight && y >= BarTop && y <= BarBottom; }

// One arrow step from here cannot reach the quit button: not on the help
// button (right), nor in the first row under the quit button (up, which
// lands on the bar at the same x).
bool ArrowSafe(int x, int y) {
  if (OnQuit(x, y)) return false;
  if (x >= HelpLeft && x < QuitLeft && y >= BarTop && y <= BarBottom) return false;
  return !(x >= QuitLeft && y >= FirstRowTop && y <= FirstRowBottom);
}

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
  void MoveTo(int x, int y) { Line("move " + std::to_string(x) + " " + std::to_string(y)); }
  // Anywhere the test allows.
  template <typename Allowed>
  void MoveWhere(Allowed allowed) {
    int x, y;
    do {
      x = Below(640);
      y = Below(400);
    } while (!allowed(x, y));
    MoveTo(x, y);
  }
  // Anywhere but the quit button, then the frames a select key waits for.
  void MoveForSelectKey() {
    MoveWhere([](int x, int y) { return !OnQuit(x, y); });
    Wait(SelectGapFrames);
  }
  void MoveToCell() { MoveTo(Below(640), Between(80, 399)); }
};

void Select(Writer& w) {
  if (w.Below(3) == 0) {
    w.MoveTo(w.Between(464, QuitLeft - 1), w.Between(BarTop, BarBottom));
  } else {
    w.MoveToCell();
  }
  if (w.Below(2) == 0) {
    w.Tap("click", "left");  // the pointer and its buttons are read together
  } else {
    w.Wait(SelectGapFrames);
    w.Tap("press", EndKeys[w.Below(2)]);
  }
  w.Wait(w.Between(5, 120));
}

void HoldKey(Writer& w, const char* key, int low, int high) {
  w.Line(std::string("hold ") + key);
  w.Wait(w.Between(low, high));
  w.Line(std::string("release ") + key);
}

// An arrow key, pressed or held, from a place where its step stays off the
// quit button.
void Arrow(Writer& w, bool hold) {
  w.MoveWhere(ArrowSafe);
  w.Wait(SelectGapFrames);
  if (hold) {
    HoldKey(w, ArrowKeys[w.Below(4)], 2, 20);
  } else {
    w.Tap("press", ArrowKeys[w.Below(4)]);
    w.Wait(w.Between(1, 5));
  }
}

// One action of the soak, by weight.
void Action(Writer& w) {
  int roll = w.Below(100);
  if (roll < 22) {
    w.MoveWhere([](int x, int y) { return !OnQuit(x, y); });
    w.Wait(w.Between(1, 10));
  } else if (roll < 30) {
    w.Line("motion " + std::to_string(w.Between(-200, 200)) + " " + std::to_string(w.Between(-200, 200)));
    w.Wait(w.Between(1, 5));
  } else if (roll < 40) {
    Arrow(w, false);
  } else if (roll < 46) {
    Arrow(w, true);
  } else if (roll < 58) {
    Select(w);
  } else if (roll < 66) {  // ends a viewer; in the menu it selects where the pointer is
    w.MoveForSelectKey();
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
    w.MoveForSelectKey();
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
    w.MoveTo(100, 10);
    w.Wait(SelectGapFrames);
    HoldKey(w, "return", 150, 150);
    w.Wait(30);
    w.MoveTo(QuitLeft + 8, BarTop + 13);
    w.Wait(2);
    w.Tap("click", "left");
    w.Wait(100);
  }
  return w.Script;
}
