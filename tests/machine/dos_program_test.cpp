// Program execution through DOS on the POSIX host: nothing runs unless
// handlers are trusted; what a program writes lands on the text layer as a
// DOS program's output would; and the handled file is handed over by its
// real name on disk, never as an option.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "machine/dos.h"
#include "machine/dos_fixture.h"
#include "machine/sjis.h"
#include "support/console_text.h"

namespace {

class DosProgram : public ::testing::Test {
 protected:
  void SetUp() override { StartDosMachine(host); }
  void Script(const std::string& name, const std::string& body) {
    WriteHostFile(name, "#!/bin/sh\n" + body);
    chmod(name.c_str(), 0755);
  }

  ScratchDirectory scratch;
  TestHost host;
};

TEST_F(DosProgram, UntrustedHandlersRunNothingAndSaySoOnce) {
  Script("make.sh", "touch made\n");
  EXPECT_EQ(DosExecute("MAKE.SH", "/C touch item.pi"), DosFileNotFound);
  EXPECT_EQ(DosExecute("MAKE.SH", "/C \x1b]0;x\x07 item.txt"), DosFileNotFound);
  EXPECT_FALSE(std::filesystem::exists("made"));
  EXPECT_EQ(host.Stderr,
            "pxavu: a handler of the collection was not run (touch item.pi); handlers run only with "
            "--trust-handlers\n");

  host.TrustHandlers(true);
  EXPECT_EQ(DosExecute("MAKE.SH", "/C touch item.pi"), DosOk);
  EXPECT_TRUE(std::filesystem::exists("made"));
}

TEST_F(DosProgram, WhatTheProgramWritesLandsOnTheTextLayer) {
  host.TrustHandlers(true);
  ConsoleWriteBytes("\x1b[1v");
  Script("talk.sh", "echo 'UTF-8 日本語'\nprintf 'Shift-JIS \\223\\372\\226\\173\\n'\necho 'to error' >&2\n");
  ASSERT_EQ(DosExecute("talk.sh", ""), DosOk);
  EXPECT_EQ(ConsoleRowText(0), "UTF-8 日本語");
  EXPECT_EQ(ConsoleRowText(1), "Shift-JIS 日本");
  EXPECT_EQ(ConsoleRowText(2), "to error");
  EXPECT_EQ(Console().Row, 3);
  EXPECT_EQ(Console().Column, 0) << "a lone LF starts the next line at its start, as on a terminal";
  EXPECT_EQ(host.Stdout, "") << "nothing of it reaches the host's standard output";
}

// An escape sequence or a double-byte character that a program leaves
// unfinished takes nothing of what the program writes afterwards.
TEST_F(DosProgram, AnUnfinishedSequenceEndsWithTheProgram) {
  host.TrustHandlers(true);
  ConsoleWriteBytes("\x1b[1v");
  for (const char* ending : {"printf '\\033['", "printf '\\223'"}) {
    SCOPED_TRACE(ending);
    ConsoleWriteBytes("\x1b[2J");
    Script("cut.sh", std::string(ending) + "\n");
    ASSERT_EQ(DosExecute("cut.sh", ""), DosOk);
    ConsoleWriteBytes("\x1b[3;1Hnext");
    EXPECT_EQ(ConsoleRowText(2), "next");
  }
}

// The tail's last word is the handled file: the handler gets the file the
// host finds for it, by its name on disk, and "./" before a name that
// starts with "-".
TEST_F(DosProgram, TheHandledFileIsHandedByItsNameOnDisk) {
  host.TrustHandlers(true);
  Script("args.sh", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > args.out\n");
  const struct {
    const char* What;
    const char* OnDisk;  // nullptr: no such file
    const char* Word;    // in the tail
    const char* Handed;
  } cases[] = {
      {"found by another case", "note01.txt", "NOTE01.TXT", "note01.txt"},
      {"as written", "Cat01.mag", "Cat01.mag", "Cat01.mag"},
      {"a name like an option", "--version.txt", "--version.txt", "./--version.txt"},
      {"an option-like name in another case", "-x.txt", "-X.TXT", "./-x.txt"},
      {"a name that is not there stays as written", nullptr, "GONE.TXT", "GONE.TXT"},
      {"in a folder", "sub/Pic.txt", "SUB\\PIC.TXT", "sub/Pic.txt"},
      {"Shift-JIS in another case", "メモa.txt", "\x83\x81\x83\x82" "A.TXT", "メモa.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.OnDisk != nullptr) WriteHostFile(c.OnDisk, "");
    std::string tail = std::string("/C view ") + c.Word;
    ASSERT_EQ(DosExecute("args.sh", tail), DosOk);
    EXPECT_EQ(ReadHostFile("args.out"), std::string("[/C][view][") + c.Handed + "]");
  }
}

}  // namespace
