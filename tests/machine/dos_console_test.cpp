// Console output through DOS and the I/O-error stop: its line, where the
// line goes, and the exit code.
#include <gtest/gtest.h>

#include <string>

#include "machine/console.h"
#include "machine/dos.h"
#include "machine/dos_fixture.h"

namespace {

// Runs f, which must leave through ProgramExit, and returns the exit code.
template <typename F>
int ExitCodeOf(F f) {
  // The stop and exit calls leave by throwing, which lets a test go on and inspect the host and
  // the machine afterwards.
  try {
    f();
  } catch (const ProgramExit& exit) {
    return exit.Code;
  }
  ADD_FAILURE() << "the call returned";
  // Matches no exit code the tests expect, as those are all positive.
  return -1;
}

// Row counts from 0. Empty cells are skipped, so gaps vanish, and the cast suits ASCII text only.
std::string TextLayerRow(int row) {
  std::string text;
  for (const TextCell& cell : Console().Cells[row]) {
    if (cell.Code != 0) text += static_cast<char>(cell.Code);
  }
  return text;
}

TEST(DosConsole, IoErrorLineAndExitCode) {
  struct Case {
    std::uint16_t code;
    std::uint32_t site;
    const char* line;
  };
  // The code is printed as at least three decimal digits, the site as its high and low 16 bits in
  // hex: 0xBEEF00A0 gives BEEF:00A0.
  const Case cases[] = {
      {2, SiteListOpen, "Runtime error 002 at 0000:0A3C.\r\n"},
      {30, SiteDocRead, "Runtime error 030 at 0001:03E7.\r\n"},
      {101, SiteConsoleWrite, "Runtime error 101 at 0002:0125.\r\n"},
      {255, 0xBEEF'00A0u, "Runtime error 255 at BEEF:00A0.\r\n"},
  };
  for (const Case& c : cases) {
    // A new host for each case, so Stdout holds that case's line alone.
    TestHost host;
    StartDosMachine(host);
    EXPECT_EQ(ExitCodeOf([&] { IoErrorStop(c.code, c.site); }), c.code);
    EXPECT_EQ(host.Stdout, c.line);
  }
}

TEST(DosConsole, IoErrorOnTheTextLayerAlsoReachesStandardOutput) {
  TestHost host;
  StartDosMachine(host);
  ConsoleWrite("\x1b[1v");
  ASSERT_TRUE(Console().TextLayerActive);
  // Drops whatever was output so far, so the exact comparison below sees the stop's line only.
  host.Stdout.clear();
  EXPECT_EQ(ExitCodeOf([] { IoErrorStop(5, SiteDocOpen); }), 5);
  EXPECT_EQ(host.Stdout, "Runtime error 005 at 0001:03B2.\r\n");
  EXPECT_EQ(TextLayerRow(0), "Runtime error 005 at 0001:03B2.");
}

TEST(DosConsole, FailedConsoleWriteStopsWithError101) {
  TestHost host;
  StartDosMachine(host);
  host.FailStdout = true;
  EXPECT_EQ(ExitCodeOf([] { ConsoleWrite("usage"); }), 101);
  // A substring search, so it does not matter whether the failed text was recorded as well.
  EXPECT_NE(host.Stdout.find("Runtime error 101 at 0002:0125."), std::string::npos);
}

TEST(DosConsole, ConsoleWriteAndCharacters) {
  TestHost host;
  StartDosMachine(host);
  ConsoleWrite("PXAVU");
  DosConsoleChar('!');
  std::uint16_t done = 0;
  // Handle 1 is standard output; the three ways of writing must land in the same stream in call
  // order.
  EXPECT_EQ(DosWrite(1, "\r\n", 2, done), DosOk);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(host.Stdout, "PXAVU!\r\n");
}

TEST(DosConsole, ExitClosesOpenFiles) {
  ScratchDirectory scratch;
  TestHost host;
  StartDosMachine(host);
  WriteHostFile("f", "x");
  std::uint16_t handle = 0;
  ASSERT_EQ(DosOpen("f", 0, handle), DosOk);
  EXPECT_EQ(ExitCodeOf([] { DosExit(7); }), 7);
  // The handle was open before the exit, so an invalid handle now means DosExit closed it.
  EXPECT_EQ(DosClose(handle), DosInvalidHandle);
}

}  // namespace
