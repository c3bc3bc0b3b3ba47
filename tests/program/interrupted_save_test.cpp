// Ctrl+C or a kill while a file is being saved: the save goes to a temporary
// file that the signal removes, so the old file stays and nothing else is
// left; and pxavu's own entry has that handling in place.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "host/posix/safe_file.h"
#include "machine/dos_fixture.h"
#include "machine/machine.h"
#include "pi/pi_encoder.h"

namespace fs = std::filesystem;

namespace {

int SignalToRaise = 0;

// A noisy 64x400 area whose line 300 raises the signal: by then the encoder,
// given a small work buffer, has written several pieces of the file.
void NoiseThenSignal(std::uint16_t line, std::uint8_t* colours, void*) {
  for (int x = 0; x < 64; ++x) colours[x] = static_cast<std::uint8_t>((x * 7 + line * 13 + x * line) % 16);
  if (line == 300) raise(SignalToRaise);
}

[[noreturn]] void SaveKilledHalfway(int signal) {
  TestHost host;
  MachineReset(&host);
  std::vector<std::uint8_t> memory(200 * 16);
  MapMemory(WorkBufferSegment, memory.data(), static_cast<std::uint32_t>(memory.size()));
  RemoveTemporariesOnSignal();
  SignalToRaise = signal;
  const std::uint8_t palette[48] = {};
  PiLineSource source{NoiseThenSignal, nullptr};
  PiEncode("page.pi", WorkBufferSegment, 200, 0, 0, 64, 400, 0, palette, "", source);
  _exit(0);  // the signal ends the process first
}

TEST(InterruptedSave, ASignalDuringASaveLeavesTheOldFileAndNoTemporary) {
  ScratchDirectory scratch;
  WriteHostFile("page.pi", "the old page");
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(SaveKilledHalfway(signal), ::testing::ExitedWithCode(128 + signal), "");
    EXPECT_EQ(ReadHostFile("page.pi"), "the old page");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
  }
}

// pxavu ends on either signal with 128 + its number (130, 143), through the
// handler that removes the temporary files, not by the signal's default.
TEST(InterruptedSave, PxavuEndsOnASignalThroughItsHandler) {
  const std::string pxavu = std::string(PXAVU_BINARY_DIR) + "/pxavu";
  const std::string mkdemo = std::string(PXAVU_BINARY_DIR) + "/mkdemo";
  if (!fs::exists(mkdemo)) GTEST_SKIP() << "mkdemo is not built";
  ScratchDirectory scratch;
  ASSERT_EQ(std::system((mkdemo + " demo >/dev/null").c_str()), 0);
  WriteHostFile("script.txt", "wait 1000000\n");
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    fs::remove("demo/pxavu.lst0.pi");
    pid_t child = fork();
    if (child == 0) {
      if (chdir("demo") != 0) _exit(126);
      execl(pxavu.c_str(), pxavu.c_str(), "--headless", "--script", "../script.txt", "pxavu.lst",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // Once the first page is saved the program waits in its menu.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists("demo/pxavu.lst0.pi") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    for (const auto& entry : fs::directory_iterator("demo")) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
    }
  }
}

}  // namespace
