// The script of the headless host, parsed into steps. `click` and `press`
// become their down, two-frame wait and up steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ScriptAction : std::uint8_t {
  Wait,     // A = frames
  Move,     // A, B = x, y
  Motion,   // A, B = dx, dy
  Down,     // A = button bit (1 left, 2 right)
  Up,       // A = button bit
  Hold,     // A = key number
  Release,  // A = key number
  Type,     // A = key code into the key buffer
  Snap,     // Name = file name of the snapshot
};

struct ScriptStep {
  ScriptAction Action = ScriptAction::Wait;
  int A = 0, B = 0;
  std::string Name;
  int Line = 0;  // 1-based line of the script it came from
};

// Returns false with "line N: ..." in error for the first line it cannot read.
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);
