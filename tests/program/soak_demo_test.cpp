// A short soak: the program over the demo collection under seeded random
// input (moves, clicks, keys, page turns, slideshows, help, opened items)
// must play the whole script and quit cleanly. tools/soak/run makes the long
// runs of the same script outside the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../tools/soak/soak_script.cpp"
#include "machine/console.h"
#include "machine/machine.h"
#include "support/program_run.h"

namespace {

constexpr long SoakFrames = 20000;

TEST(SoakDemo, SeededRandomInputPlaysToTheEndAndQuits) {
  const std::string mkdemo = std::string(PXAVU_BINARY_DIR) + "/mkdemo";
  if (!std::filesystem::exists(mkdemo)) GTEST_SKIP() << "mkdemo is not built";
  for (std::uint32_t seed : {7u, 8u}) {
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
