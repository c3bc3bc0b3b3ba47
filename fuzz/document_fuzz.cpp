// libFuzzer target: arbitrary bytes as a text document through ShowDocument
// with no picture shown (LoadResult -1, so it does not pan). The host lets
// the opening wait pass, holds the left button for a dozen passes (scrolling
// forward), the right one for a dozen (back), then both, which ends the
// viewer. The tests replay the crasher files through DocumentCase with
// PXAVU_FUZZ_NO_ENTRY defined.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/data_area.h"
#include "host/posix/posix_host.h"
#include "host/tool/tool_host.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "present/doc_viewer.h"
#include "present/picture_show.h"

namespace document_fuzz {

// Input by the number of input polls: released while the viewer waits for
// the opening press to end, then left, right and both buttons.
class ScrollingHost : public PosixHost {
 public:
  static constexpr std::uint64_t ReleasedPolls = 64, ButtonPolls = 7 * 12;
  // Past this many polls the viewer has missed its way out.
  static constexpr std::uint64_t PollLimit = 1'000'000;

  void Start() { polls_ = 0; }
  bool Overrun() const { return polls_ > PollLimit; }
  void Poll(PollKind kind) override {
    clock_ += 256;
    if (kind != PollKind::InputRead) return;
    ++polls_;
    if (polls_ > PollLimit) throw ProgramExit{-1};
    std::uint8_t buttons = 0;
    if (polls_ >= ReleasedPolls) {
      std::uint64_t phase = (polls_ - ReleasedPolls) / ButtonPolls;
      buttons = phase == 0 ? 1 : phase == 1 ? 2 : 3;
    }
    MachineSetButtons(buttons);
  }
  std::uint64_t Now() override { return clock_; }
  void FrameReady(std::uint64_t) override {}
  bool WriteStdout(std::string_view) override { return true; }
  void WriteStderr(std::string_view) override {}

 private:
  std::uint64_t clock_ = 0;
  std::uint64_t polls_ = 0;
};

// A palette with every component different, so a level shows in each.
void SetTestPalette() {
  for (int i = 0; i < 48; ++i) CurrentPalette[i] = static_cast<std::uint8_t>(0x10 + i * 5);
}

// The viewer must leave the palette at level 15 of CurrentPalette.
std::string CheckDimmed() {
  std::uint8_t left[16][3];
  std::memcpy(left, Machine().Palette, sizeof left);
  SetPaletteLevel(15);
  if (std::memcmp(left, Machine().Palette, sizeof left) != 0) return "the palette is not left at level 15";
  return "";
}

std::string CheckCursor() {
  const ConsoleState& c = Console();
  if (c.Row < 0 || c.Row >= TextRows || c.Column < 0 || c.Column > TextColumns)
    return "cursor at " + std::to_string(c.Row) + "," + std::to_string(c.Column);
  return "";
}

// Shows the bytes as a document; an empty result when the viewer ended
// cleanly, else what went wrong.
std::string DocumentCase(const std::uint8_t* data, std::size_t size) {
  static ScrollingHost host;
  static const std::string path = "/tmp/pxavu-doc-fuzz-" + std::to_string(getpid()) + ".doc";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return "cannot write " + path;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  MachineReset(&host);
  ResetDataArea();
  ConsoleReset();
  ConsoleWrite("\x1b[1v");
  SetTestPalette();
  LoadResult = -1;
  host.Start();
  std::string problem;
  try {
    ShowDocument(DosPathOf(path));
    problem = CheckDimmed();
    if (problem.empty()) problem = CheckCursor();
  } catch (const ProgramExit& exit) {
    problem = host.Overrun() ? "the viewer did not end on both buttons"
                             : "stopped with exit code " + std::to_string(exit.Code);
  }
  DosCloseAll();
  std::remove(path.c_str());
  return problem;
}

}  // namespace document_fuzz

#ifndef PXAVU_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = document_fuzz::DocumentCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "document: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
#endif
