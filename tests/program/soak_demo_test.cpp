// The soak: the program over the demo collection under seeded random input
// (moves, clicks, keys, page turns, slideshows, help, opened items) must play
// the whole script and quit cleanly. tools/soak/run makes the long runs of
// the same script outside the tests. The generator's own promise, that only
// the final click on the quit button can end the program, is checked over
// many seeds, so that an early quit is always the program's fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "../../tools/soak/soak_script.cpp"
#include "machine/console.h"
#include "machine/machine.h"
#include "support/program_run.h"

namespace {

constexpr long SoakFrames = 20000;

bool OnQuitButton(int x, int y) { return x >= 592 && x <= 623 && y >= 32 && y <= 63; }

// Where one arrow key takes the pointer in the menu, by the menu's rules: a
// row of 80 lines, cells of 128 pixels, the bar's buttons of 32, up from the
// first row onto the bar at y 40 with x held to 464..623.
void ArrowStep(const std::string& key, int& x, int& y) {
  int row = y / 80;
  int col = x / 128;
  if (x >= 464 && x < 624 && y >= 32 && y < 64) {
    col = (x - 464) / 32;
  } else if (row == 0) {
    col = -1;
  }
  if (key == "up" && row > 1) y -= 80;
  if (key == "up" && row == 1) {
    y = 40;
    x = x < 464 ? 464 : x > 623 ? 623 : x;
  }
  if (key == "down" && row < 4) y += 80;
  if (key == "left" && col > 0) x -= row > 0 ? 128 : 32;
  if (key == "right" && col < 4) x += row > 0 ? 128 : 32;
}

// What breaks the promise in a script, or "" when nothing does.
std::string BrokenPromise(const std::string& script) {
  std::istringstream lines(script);
  std::string line;
  int x = -1, y = -1;     // the pointer as last put by a move
  bool moved = true;      // something else moved it since (no move yet: unknown)
  long sinceMove = 0;     // frames waited since that move
  bool ended = false;     // past the snapshot that marks the end of the random part
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    std::string verb, what;
    words >> verb >> what;
    std::string where = "line " + std::to_string(number) + " \"" + line + "\"";
    if (verb == "snap" && what == "soak-end.png") ended = true;
    if (ended) continue;  // the final rounds end on the quit button by design
    if (verb == "move") {
      x = std::stoi(what);
      words >> y;
      moved = false;
      sinceMove = 0;
      if (OnQuitButton(x, y)) return where + ": a move onto the quit button";
    } else if (verb == "wait") {
      sinceMove += std::stol(what);
    } else if (verb == "motion") {
      moved = true;
    } else if (verb == "type" && (what == "pf5" || what == "0x01" || what == "0x61")) {
      return where + ": the quit command's code";
    } else if ((verb == "press" || verb == "hold") && (what == "space" || what == "return")) {
      if (moved || sinceMove < SelectGapFrames) return where + ": a select key not after a move off the quit button";
    } else if (verb == "click" && what == "left") {
      if (moved) return where + ": a click not after a move";
    } else if ((verb == "press" || verb == "hold") && what != "space" && what != "return") {
      if (moved || sinceMove < SelectGapFrames) return where + ": an arrow key not after a move";
      ArrowStep(what, x, y);
      if (OnQuitButton(x, y)) return where + ": an arrow step onto the quit button";
      moved = true;
    }
  }
  return ended ? "" : "no end snapshot";
}

TEST(SoakScript, OnlyTheFinalClickCanQuit) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    EXPECT_EQ(BrokenPromise(MakeSoakScript(seed, SoakFrames)), "") << "seed " << seed;
  }
}

TEST(SoakDemo, SeededRandomInputPlaysToTheEndAndQuits) {
  const std::string mkdemo = std::string(PXAVU_BINARY_DIR) + "/mkdemo";
  if (!std::filesystem::exists(mkdemo)) GTEST_SKIP() << "mkdemo is not built";
  // Seed 13 once quit half-way, when a select key met the pointer that an
  // arrow key had left on the quit button.
  for (std::uint32_t seed : {1u, 2u, 3u, 13u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ProgramRun run;
    ASSERT_EQ(std::system((mkdemo + " '" + run.Folder + "' >/dev/null").c_str()), 0);
    run.Script = MakeSoakScript(seed, SoakFrames);

    EXPECT_EQ(RunProgram(run, "pxavu.lst"), 0);
    EXPECT_TRUE(CollectionFileExists(run, "snapshots/soak-end.png")) << "quit before the end of the script";
    for (const char* page : {"pxavu.lst0.pi", "pxavu.lst1.pi"}) {
      EXPECT_EQ(ReadCollectionFile(run, page).substr(0, 12), std::string("PiPXA INDEX\x1a")) << page;
    }
    EXPECT_FALSE(Machine().MouseStarted) << "the machine was not restored";
    EXPECT_FALSE(Console().TextLayerActive);
  }
}

}  // namespace
