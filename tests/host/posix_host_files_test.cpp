// The POSIX host's files as a hostile folder meets them: only regular files
// are files, names the host cannot carry name no file, and a created file
// replaces its target only when its close commits it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "machine/dos.h"
#include "machine/dos_fixture.h"

namespace {

namespace fs = std::filesystem;

// A call that blocks (an open of a FIFO) ends the test process with SIGALRM
// instead of hanging it.
struct Watchdog {
  Watchdog() { alarm(20); }
  ~Watchdog() { alarm(0); }
};

class PosixHostFiles : public ::testing::Test {
 protected:
  void SetUp() override { StartDosMachine(host); }
  void TearDown() override {
    DosCloseAll();
    Machine().TheHost = nullptr;
  }
  // Entries of the scratch folder.
  static long Entries() { return std::distance(fs::directory_iterator("."), fs::directory_iterator()); }
  std::uint16_t Create(const std::string& path, std::string_view bytes) {
    int handle = -1;
    if (std::uint16_t error = host.FileCreate(path, handle)) return error;
    std::uint16_t done = 0;
    host.FileWrite(handle, bytes.data(), static_cast<std::uint16_t>(bytes.size()), done);
    return host.FileClose(handle);
  }

  ScratchDirectory scratch;
  Watchdog watchdog;
  TestHost host;
};

TEST_F(PosixHostFiles, ACreatedFileReplacesItsTargetOnlyAtItsClose) {
  WriteHostFile("victim", "precious");
  WriteHostFile("old.pi", "old");
  fs::create_symlink("victim", "link.pi");
  for (const char* name : {"new.pi", "old.pi", "link.pi"}) {
    SCOPED_TRACE(name);
    std::string before = fs::exists(name) ? ReadHostFile(name) : "";
    int handle = -1;
    std::uint16_t done = 0;
    ASSERT_EQ(host.FileCreate(name, handle), DosOk);
    ASSERT_EQ(host.FileWrite(handle, "fresh", 5, done), DosOk);
    EXPECT_EQ(fs::exists(name) ? ReadHostFile(name) : "", before) << "changed before the close";
    ASSERT_EQ(host.FileClose(handle), DosOk);
    EXPECT_EQ(ReadHostFile(name), "fresh");
    EXPECT_FALSE(fs::is_symlink(name));
  }
  EXPECT_EQ(ReadHostFile("victim"), "precious");
  EXPECT_EQ(Entries(), 4) << "a temporary file was left";
}

TEST_F(PosixHostFiles, AFailedOrShortWriteDropsTheFileAtItsClose) {
  for (bool shortWrite : {false, true}) {
    for (bool oldFile : {false, true}) {
      SCOPED_TRACE(testing::Message() << (shortWrite ? "short write" : "failed write")
                                      << (oldFile ? " over an old file" : ""));
      fs::remove("page.pi");
      if (oldFile) WriteHostFile("page.pi", "old");
      host.FailWrite(1, shortWrite);
      EXPECT_EQ(Create("page.pi", "fresh"), shortWrite ? DosDiskFull : DosWriteFault);
      EXPECT_EQ(fs::exists("page.pi"), oldFile);
      if (oldFile) {
        EXPECT_EQ(ReadHostFile("page.pi"), "old");
      }
      EXPECT_EQ(Entries(), oldFile ? 1 : 0);
    }
  }
}

TEST_F(PosixHostFiles, TargetsThatAreNotRegularFilesAreRefusedAndKept) {
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  struct stat before {};
  ASSERT_EQ(stat("/dev/null", &before), 0);
  for (const char* name : {"folder", "fifo", "/dev/null"}) {
    int handle = -1;
    EXPECT_EQ(host.FileCreate(name, handle), DosAccessDenied) << name;
  }
  EXPECT_TRUE(fs::is_directory("folder"));
  EXPECT_TRUE(fs::is_fifo("fifo"));
  struct stat after {};
  ASSERT_EQ(stat("/dev/null", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(Entries(), 2);
}

// Anything but a regular file after following links is a missing file, and
// opening it does not block; a folder keeps its directory attribute and
// refuses to open, as DOS has it.
TEST_F(PosixHostFiles, OnlyRegularFilesAreFound) {
  WriteHostFile("file", "bytes");
  fs::create_symlink("file", "link");
  fs::create_symlink("/dev/zero", "zero");
  fs::create_symlink("loop", "loop");
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  struct Case {
    const char* Name;
    std::uint16_t Open, Attributes;
  };
  const Case cases[] = {
      {"file", DosOk, DosOk},
      {"link", DosOk, DosOk},
      {"zero", DosFileNotFound, DosFileNotFound},
      {"fifo", DosFileNotFound, DosFileNotFound},
      {"/dev/null", DosFileNotFound, DosFileNotFound},
      {"loop", DosPathNotFound, DosPathNotFound},
      {"folder", DosAccessDenied, DosOk},
  };
  for (const Case& c : cases) {
    for (FileAccess access : {FileAccess::Read, FileAccess::Write}) {
      int handle = -1;
      std::uint16_t error = host.FileOpen(c.Name, access, handle);
      EXPECT_EQ(error, c.Open) << c.Name << " access " << static_cast<int>(access);
      if (error == DosOk) host.FileClose(handle);
    }
    std::uint16_t attributes = 0;
    EXPECT_EQ(host.FileAttributes(c.Name, attributes), c.Attributes) << c.Name;
  }
  std::uint16_t attributes = 0;
  ASSERT_EQ(host.FileAttributes("folder", attributes), DosOk);
  EXPECT_EQ(attributes, AttributeDirectory);
  EXPECT_TRUE(FindFile("fifo", "").Empty());
  EXPECT_TRUE(FindFile("zero", "").Empty());
}

// A fallback file stands in for its bare name only where that name is not
// found, only for reading, and for no other name or path.
TEST_F(PosixHostFiles, AFallbackFileStandsInForItsMissingName) {
  fs::create_directories("installed/sub");
  WriteHostFile("installed/help.txt", "installed");
  host.AddFallbackFile("PXA.HLP", fs::absolute("installed/help.txt").string());
  host.AddFallbackFile("GONE.TXT", fs::absolute("installed/none.txt").string());
  auto readOne = [&](const std::string& name, std::string& text) {
    int handle = -1;
    if (std::uint16_t error = host.FileOpen(name, FileAccess::Read, handle)) return error;
    char bytes[32];
    std::uint16_t done = 0;
    host.FileRead(handle, bytes, sizeof bytes, done);
    host.FileClose(handle);
    text.assign(bytes, done);
    return std::uint16_t{DosOk};
  };
  struct Case {
    const char* Name;
    std::uint16_t Error;
    const char* Text;
  };
  const Case missing[] = {
      {"pxa.hlp", DosOk, "installed"},  {"Pxa.Hlp", DosOk, "installed"},
      {"sub\\pxa.hlp", DosPathNotFound, ""}, {"C:pxa.hlp", DosFileNotFound, ""},
      {"other.hlp", DosFileNotFound, ""}, {"gone.txt", DosFileNotFound, ""},
  };
  for (const Case& c : missing) {
    std::string text;
    EXPECT_EQ(readOne(c.Name, text), c.Error) << c.Name;
    EXPECT_EQ(text, c.Text) << c.Name;
  }
  std::uint16_t attributes = 0;
  ASSERT_EQ(host.FileAttributes("pxa.hlp", attributes), DosOk);
  EXPECT_EQ(attributes, 0x01) << "read-only";
  int handle = -1;
  EXPECT_EQ(host.FileOpen("pxa.hlp", FileAccess::ReadWrite, handle), DosFileNotFound) << "never written";

  WriteHostFile("pxa.hlp", "own");
  std::string text;
  EXPECT_EQ(readOne("pxa.hlp", text), DosOk);
  EXPECT_EQ(text, "own") << "the folder's own file comes first";
  ASSERT_EQ(mkfifo("other.hlp", 0600), 0);
  host.AddFallbackFile("OTHER.HLP", fs::absolute("installed/help.txt").string());
  EXPECT_EQ(readOne("other.hlp", text), DosOk) << "a FIFO counts as missing";
  EXPECT_EQ(text, "installed");
}

// A NUL byte, or a byte that does not convert from Shift-JIS, would make the
// host path name another file: such a path names none.
TEST_F(PosixHostFiles, NamesTheHostCannotCarryNameNoFile) {
  WriteHostFile("victim", "precious");
  WriteHostFile("\xEF\xBF\xBDx", "another");  // U+FFFD "x", what 80h "x" would turn into
  const std::string names[] = {std::string("victim\0.doc", 11), "\x80x"};
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    int handle = -1;
    std::uint16_t attributes = 0;
    EXPECT_EQ(host.FileOpen(name, FileAccess::Read, handle), DosFileNotFound);
    EXPECT_EQ(host.FileAttributes(name, attributes), DosFileNotFound);
    EXPECT_EQ(host.FileCreate(name, handle), DosPathNotFound);
    EXPECT_EQ(host.FileDelete(name), DosFileNotFound);
    EXPECT_EQ(host.ProgramStart(name, ""), DosFileNotFound);
    EXPECT_TRUE(FindFile(name, "").Empty());
  }
  EXPECT_EQ(ReadHostFile("victim"), "precious");
  EXPECT_EQ(ReadHostFile("\xEF\xBF\xBDx"), "another");
  EXPECT_EQ(Entries(), 2);
}

// A program that ends with a file still being written (an I/O-error stop, a
// script run out) leaves neither the cut file nor its temporary file.
TEST_F(PosixHostFiles, AFileStillBeingWrittenAtTheEndIsDropped) {
  WriteHostFile("page.pi", "old");
  std::uint16_t handle = 0, done = 0;
  ASSERT_EQ(DosCreate("page.pi", 0, handle), DosOk);
  ASSERT_EQ(DosWrite(handle, "half", 4, done), DosOk);
  try {
    DosExit(30);
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.Code, 30);
  }
  EXPECT_EQ(ReadHostFile("page.pi"), "old");
  EXPECT_EQ(Entries(), 1);

  {
    TestHost other;
    int hostHandle = -1;
    ASSERT_EQ(other.FileCreate("new.pi", hostHandle), DosOk);
    ASSERT_EQ(other.FileWrite(hostHandle, "half", 4, done), DosOk);
  }
  EXPECT_FALSE(fs::exists("new.pi"));
  EXPECT_EQ(Entries(), 1);
}

}  // namespace
