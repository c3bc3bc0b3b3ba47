// libFuzzer target: arbitrary bytes through the console's escape and
// double-byte handling, once with the text layer off and once with it on,
// cut into writes of a length the first byte picks (sequences and
// characters then cross writes), each run ending with RenderScreen. Checks
// the cursor after every write, the UTF-8 the host receives and the cells. The tests replay
// the crasher files through ConsoleCase with PXAVU_FUZZ_NO_ENTRY defined.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/posix/posix_host.h"
#include "host/shared/unifont.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "machine/screen_render.h"

namespace console_fuzz {

class CheckingHost : public PosixHost {
 public:
  void Poll(PollKind) override { clock_ += 256; }
  std::uint64_t Now() override { return clock_; }
  void FrameReady(std::uint64_t) override {}
  bool WriteStdout(std::string_view utf8) override {
    if (!ValidUtf8(utf8)) invalid_ = true;
    return true;
  }
  void WriteStderr(std::string_view) override {}
  bool TakeInvalid() { return std::exchange(invalid_, false); }

 private:
  static bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
      auto lead = static_cast<std::uint8_t>(text[i]);
      std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
      if (length == 0 || i + length > text.size()) return false;
      for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
      }
      i += length;
    }
    return true;
  }
  std::uint64_t clock_ = 0;
  bool invalid_ = false;
};

// What is wrong with a cell, or nullptr: a double-byte character fills two
// cells, its left and its right half.
const char* CellProblem(const TextCell* line, int column) {
  const TextCell& cell = line[column];
  if (cell.Colour > 7) return "a colour past 7";
  if (cell.Half > 2) return "a half past 2";
  if (cell.Half == 1 && (column + 1 == TextColumns || line[column + 1].Half != 2 || line[column + 1].Code != cell.Code))
    return "a left half without its right half";
  if (cell.Half == 2 && (column == 0 || line[column - 1].Half != 1)) return "a right half without its left half";
  return nullptr;
}

std::string CheckCells() {
  for (int row = 0; row < TextRows; ++row) {
    for (int column = 0; column < TextColumns; ++column) {
      if (const char* problem = CellProblem(Console().Cells[row], column))
        return std::string(problem) + " at " + std::to_string(row) + "," + std::to_string(column);
    }
  }
  return "";
}

std::string CheckState() {
  const ConsoleState& c = Console();
  if (c.Row < 0 || c.Row >= TextRows || c.Column < 0 || c.Column > TextColumns)
    return "cursor at " + std::to_string(c.Row) + "," + std::to_string(c.Column);
  if (c.PendingLength < 0 || c.PendingLength >= static_cast<int>(sizeof c.Pending))
    return "pending escape of " + std::to_string(c.PendingLength) + " bytes";
  if (c.Colour > 7) return "colour " + std::to_string(c.Colour);
  return "";
}

std::string RunOnce(std::string_view text, std::size_t chunk, bool layerOn, CheckingHost& host) {
  static std::vector<std::uint8_t> rgb(static_cast<std::size_t>(ScreenWidth) * ScreenHeight * 3);
  ConsoleReset();
  if (layerOn) ConsoleWriteBytes("\x1b[1v");
  for (std::size_t at = 0; at < text.size(); at += chunk) {
    if (!ConsoleWriteBytes(text.substr(at, chunk))) return "a write reported failure";
    if (std::string problem = CheckState(); !problem.empty()) return problem;
  }
  if (host.TakeInvalid()) return "standard output got bytes that are not UTF-8";
  if (std::string problem = CheckCells(); !problem.empty()) return problem;
  RenderScreen(rgb.data(), UnifontGlyph);
  return "";
}

// The first byte's low four bits give the length of each write (0: all at
// once); the rest is the text. Empty when every check held.
std::string ConsoleCase(const std::uint8_t* data, std::size_t size) {
  static CheckingHost host;
  if (size == 0) return "";
  MachineReset(&host);
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::size_t chunk = data[0] & 15;
  if (chunk == 0) chunk = text.size() + 1;
  for (bool layerOn : {false, true}) {
    std::string problem = RunOnce(text, chunk, layerOn, host);
    if (!problem.empty()) return std::string(layerOn ? "layer on: " : "layer off: ") + problem;
  }
  return "";
}

}  // namespace console_fuzz

#ifndef PXAVU_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = console_fuzz::ConsoleCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "console: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
#endif
