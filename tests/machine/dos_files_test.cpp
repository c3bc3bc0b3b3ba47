// DOS file services over the POSIX host: results, error codes, the handle
// table and the injected write faults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/dos.h"
#include "machine/dos_fixture.h"

namespace {

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override { StartDosMachine(host); }
  void TearDown() override { DosCloseAll(); }

  ScratchDirectory scratch;
  TestHost host;
};

TEST_F(DosFiles, CreateWriteReadBack) {
  std::uint16_t handle = 0, done = 0;
  ASSERT_EQ(DosCreate("out.bin", 0, handle), DosOk);
  EXPECT_GE(handle, 5);
  ASSERT_EQ(DosWrite(handle, "hello\r\n", 7, done), DosOk);
  EXPECT_EQ(done, 7);
  ASSERT_EQ(DosClose(handle), DosOk);
  EXPECT_EQ(ReadHostFile("out.bin"), "hello\r\n");

  char buffer[16] = {};
  ASSERT_EQ(DosOpen("OUT.BIN", 0, handle), DosOk);
  ASSERT_EQ(DosRead(handle, buffer, sizeof buffer, done), DosOk);
  EXPECT_EQ(std::string(buffer, done), "hello\r\n");
  ASSERT_EQ(DosRead(handle, buffer, sizeof buffer, done), DosOk);
  EXPECT_EQ(done, 0);  // end of file: no error, nothing read
  EXPECT_EQ(DosClose(handle), DosOk);
  EXPECT_EQ(DosClose(handle), DosInvalidHandle);
}

enum class Call { Open, OpenBadAccess, Create, Attributes, Delete };

std::uint16_t RunCall(Call call, const char* path) {
  std::uint16_t handle = 0, attributes = 0;
  switch (call) {
    case Call::Open: return DosOpen(path, 0, handle);
    case Call::OpenBadAccess: return DosOpen(path, 3, handle);
    case Call::Create: return DosCreate(path, 0, handle);
    case Call::Attributes: return DosGetAttributes(path, attributes);
    case Call::Delete: return DosDelete(path);
  }
  return DosOk;
}

TEST_F(DosFiles, PathErrorCodes) {
  WriteHostFile("sub/file.txt", "x");
  std::filesystem::create_directory("dir");
  struct Case {
    Call call;
    const char* path;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {Call::Open, "nofile", DosFileNotFound},
      {Call::Open, "nodir\\file", DosPathNotFound},
      {Call::Open, "sub\\file.txt\\x", DosPathNotFound},  // a file used as a directory
      {Call::Open, "dir", DosAccessDenied},
      {Call::OpenBadAccess, "sub\\file.txt", DosInvalidAccess},
      {Call::Create, "dir", DosAccessDenied},
      {Call::Create, "nodir/new", DosPathNotFound},
      {Call::Attributes, "sub\\none", DosFileNotFound},
      {Call::Attributes, "no\\none", DosPathNotFound},
      {Call::Delete, "none", DosFileNotFound},
      {Call::Delete, "dir", DosAccessDenied},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunCall(c.call, c.path), c.expected)
        << "call " << static_cast<int>(c.call) << " on " << c.path;
  }
}

TEST_F(DosFiles, HandleErrorCodes) {
  std::uint16_t done = 0;
  char byte = 0;
  EXPECT_EQ(DosRead(9, &byte, 1, done), DosInvalidHandle);  // never opened
  EXPECT_EQ(DosWrite(40, "x", 1, done), DosInvalidHandle);  // past the table
  EXPECT_EQ(DosClose(12), DosInvalidHandle);
  EXPECT_EQ(DosRead(0, &byte, 1, done), DosOk);  // the devices read nothing
  EXPECT_EQ(done, 0);
}

TEST_F(DosFiles, Attributes) {
  WriteHostFile("plain", "x");
  WriteHostFile("locked", "x");
  chmod("locked", 0444);
  std::filesystem::create_directory("dir");
  std::uint16_t attributes = 0;
  ASSERT_EQ(DosGetAttributes("plain", attributes), DosOk);
  EXPECT_EQ(attributes, 0);
  ASSERT_EQ(DosGetAttributes("DIR", attributes), DosOk);
  EXPECT_EQ(attributes, AttributeDirectory);
  if (geteuid() != 0) {  // the superuser may write anything
    ASSERT_EQ(DosGetAttributes("locked", attributes), DosOk);
    EXPECT_EQ(attributes, 0x01);
  }
}

// The superuser writes everywhere, so the check runs as an ordinary user in
// a child process when the tests run as root.
TEST_F(DosFiles, CreateInReadOnlyDirectoryIsAccessDenied) {
  std::filesystem::create_directory("locked");
  chmod("locked", 0555);
  chmod(scratch.Path.c_str(), 0755);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(200);
        std::uint16_t handle = 0;
        _exit(DosCreate("locked\\new.pi", 0, handle));
      },
      ::testing::ExitedWithCode(DosAccessDenied), "");
}

TEST_F(DosFiles, TooManyOpenFiles) {
  WriteHostFile("f", "x");
  std::vector<std::uint16_t> handles;
  std::uint16_t handle = 0, error = DosOk;
  while ((error = DosOpen("f", 0, handle)) == DosOk) handles.push_back(handle);
  EXPECT_EQ(error, DosTooManyOpenFiles);
  EXPECT_EQ(handles.size(), 15u);  // handles 5..19
  EXPECT_EQ(handles.front(), 5);
  // A closed handle is the next one given out.
  ASSERT_EQ(DosClose(handles[3]), DosOk);
  ASSERT_EQ(DosOpen("f", 0, handle), DosOk);
  EXPECT_EQ(handle, handles[3]);
  DosCloseAll();
  ASSERT_EQ(DosOpen("f", 0, handle), DosOk);
  EXPECT_EQ(handle, 5);
}

// The n-th write fails (or writes half and reports no error); the writes
// after it go on, but the close reports the failure and drops the file, so
// that what was there before stays.
TEST_F(DosFiles, InjectedWriteFaults) {
  struct Case {
    bool shortWrite;
    std::uint16_t expectedError;
    std::uint16_t expectedDone;
    std::uint16_t expectedClose;
  };
  const Case cases[] = {
      {false, DosWriteFault, 0, DosWriteFault},
      {true, DosOk, 2, DosDiskFull},
  };
  for (const Case& c : cases) {
    for (bool oldFile : {false, true}) {
      std::filesystem::remove("out");
      if (oldFile) WriteHostFile("out", "old");
      std::uint16_t handle = 0, done = 0;
      ASSERT_EQ(DosCreate("out", 0, handle), DosOk);
      host.FailWrite(2, c.shortWrite);
      EXPECT_EQ(DosWrite(handle, "aaaa", 4, done), DosOk);
      EXPECT_EQ(DosWrite(handle, "bbbb", 4, done), c.expectedError);
      EXPECT_EQ(done, c.expectedDone);
      EXPECT_EQ(DosWrite(handle, "cccc", 4, done), DosOk);  // only the n-th write fails
      EXPECT_EQ(done, 4);
      EXPECT_EQ(DosClose(handle), c.expectedClose) << "short write " << c.shortWrite;
      EXPECT_EQ(std::filesystem::exists("out"), oldFile);
      if (oldFile) {
        EXPECT_EQ(ReadHostFile("out"), "old");
      }
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()),
                oldFile ? 1 : 0);
    }
  }
}

TEST_F(DosFiles, ExecuteSplitsTheTailAtBlanks) {
  host.TrustHandlers(true);
  WriteHostFile("args.sh",
                "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > args.out\nexit 3\n");
  chmod("args.sh", 0755);
  // The program ran (its own exit code does not matter) with one argument per word.
  EXPECT_EQ(DosExecute("ARGS.SH", "  /C   view\tcat01.mag  "), DosOk);
  EXPECT_EQ(ReadHostFile("args.out"), "[/C][view][cat01.mag]");
  EXPECT_EQ(DosExecute("missing.exe", "/C x"), DosFileNotFound);
  EXPECT_EQ(DosExecute("args.out", ""), DosFileNotFound);  // not executable
}

}  // namespace
