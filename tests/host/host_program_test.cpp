// A host program under the host's hand: its output read without blocking,
// /dev/null as its input, and ending it ending its whole process group
// (SIGTERM, then SIGKILL two seconds later), while a program that returns
// by itself leaves what it started in the background alone.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/posix/host_program.h"
#include "support/console_text.h"
#include "window_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

class HostProgramTest : public ::testing::Test {
 protected:
  // Starts sh on a script written into the folder, run there.
  bool StartScript(const std::string& script) {
    const std::string path = folder_.Path + "/script.sh";
    std::ofstream(path) << "cd '" << folder_.Path << "' || exit 9\n" << script;
    return program_.Start("/bin/sh", {"/bin/sh", path});
  }
  // Takes its output until it ends, or until seconds have passed.
  std::string OutputUntilEnd(double seconds) {
    std::string output;
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    char buffer[512];
    std::size_t count = 0;
    while (Clock::now() < deadline) {
      bool running = program_.Output(buffer, sizeof buffer, count);
      output.append(buffer, count);
      if (!running) return output;
      program_.Wait(10);
    }
    ADD_FAILURE() << "still running after " << seconds << " s";
    return output;
  }
  // The process ids the script wrote into the file "pids", once it has.
  std::vector<pid_t> Pids(int count) {
    for (int tries = 0; tries < 500; ++tries) {
      std::ifstream in(folder_.Path + "/pids");
      std::vector<pid_t> pids;
      for (pid_t pid; in >> pid;) pids.push_back(pid);
      if (static_cast<int>(pids.size()) == count) return pids;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the script wrote no pids";
    return {};
  }

  TempFolder folder_{"pxavu-program"};
  HostProgram program_;
};

TEST_F(HostProgramTest, StandardOutputAndErrorArriveInOrderAndInputIsEmpty) {
  ASSERT_TRUE(StartScript("printf 'out '; printf 'err ' >&2; cat; head -c 300000 /dev/zero | tr '\\0' x; echo end\n"));
  std::string output = OutputUntilEnd(20);
  EXPECT_EQ(output.substr(0, 8), "out err ");
  EXPECT_EQ(output.size(), 8u + 300000u + 4u) << "all of it, through a small buffer";
  EXPECT_EQ(output.substr(output.size() - 4), "end\n");
}

TEST_F(HostProgramTest, AProgramThatCannotRunDoesNotStart) {
  EXPECT_FALSE(program_.Start(folder_.Path + "/missing", {"missing"}));
  EXPECT_FALSE(program_.Running());
  EXPECT_FALSE(program_.Start(folder_.Path, {"a folder"}));
}

TEST_F(HostProgramTest, EndingItEndsTheWholeGroup) {
  const struct {
    const char* What;
    const char* Script;
    double AtLeast, AtMost;  // seconds from End to its end
  } cases[] = {
      {"a program and its child that end on SIGTERM", "sleep 1000 & echo $! $$ > pids; wait\n", 0, 1.5},
      {"a program and its child that ignore SIGTERM", "trap '' TERM; sleep 1000 & echo $! $$ > pids; wait\n", 1.9,
       3.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::remove((folder_.Path + "/pids").c_str());
    ASSERT_TRUE(StartScript(c.Script));
    std::vector<pid_t> pids = Pids(2);
    ASSERT_EQ(pids.size(), 2u);
    auto ended = Clock::now();
    program_.End();
    OutputUntilEnd(10);
    double seconds = std::chrono::duration<double>(Clock::now() - ended).count();
    EXPECT_GE(seconds, c.AtLeast);
    EXPECT_LE(seconds, c.AtMost);
    EXPECT_FALSE(program_.Running());
    for (pid_t pid : pids) EXPECT_TRUE(ProcessEnded(pid)) << pid;
  }
}

// A handler that starts a viewer in the background and returns has
// returned: the host goes on, and the viewer, which still holds the output
// pipe, goes on too.
TEST_F(HostProgramTest, WhatAReturnedProgramLeftRunningIsLeftAlone) {
  ASSERT_TRUE(StartScript("sleep 30 & echo $! > pids; echo started\n"));
  auto start = Clock::now();
  EXPECT_EQ(OutputUntilEnd(10), "started\n");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  std::vector<pid_t> pids = Pids(1);
  ASSERT_EQ(pids.size(), 1u);
  EXPECT_FALSE(ProcessEnded(pids[0]));
  kill(pids[0], SIGKILL);
}

}  // namespace
