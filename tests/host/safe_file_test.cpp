/*
 * Checks file replacement that goes through a temporary, and reading that accepts regular files
 * only. A write runs SafeFileBegin, SafeFileWrite, then either SafeFileCommit, which puts the new
 * bytes under the target's name, or SafeFileAbandon, which drops them. The calls return 0 or an
 * errno value. Each test works in its own folder and counts unexpected names there, so a left-over
 * temporary shows up as well as a damaged target.
 */
#include "host/posix/safe_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pxavu-safe-XXXXXX").string();
    // mkdtemp writes the final name into pattern, so Dir is taken from it only after the call has
    // succeeded.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string At(const std::string& name) const { return Dir + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const { std::ofstream(At(name)) << bytes; }
  std::string Read(const std::string& name) const {
    std::ifstream in(At(name));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Names in the folder other than the ones given: left-over temporaries.
  int Others(std::initializer_list<std::string> known) const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(Dir)) {
      // A known name that is absent from the folder does no harm, and with an empty list every
      // entry counts.
      if (std::find(known.begin(), known.end(), entry.path().filename().string()) == known.end()) ++count;
    }
    return count;
  }
  std::string Dir;
};

TEST_F(SafeFileTest, CommitReplacesTheTargetAndALinkItselfNeverWhatItPointsAt) {
  Write("victim", "precious");
  fs::create_symlink("victim", At("page.pi"));
  Write("old.pi", "old");
  // The three targets are a missing file, a regular file and a symbolic link. For the link, the
  // name itself becomes a regular file and "victim" keeps its bytes.
  for (std::string name : {"new.pi", "old.pi", "page.pi"}) {
    SafeFile file;
    ASSERT_EQ(SafeFileBegin(At(name), file), 0) << name;
    ASSERT_EQ(SafeFileWrite(file, "fresh", 5), 0);
    EXPECT_EQ(SafeFileCommit(file), 0) << name;
    EXPECT_EQ(Read(name), "fresh") << name;
    EXPECT_FALSE(fs::is_symlink(At(name))) << name;
  }
  EXPECT_EQ(Read("victim"), "precious");
  EXPECT_EQ(Others({"victim", "page.pi", "old.pi", "new.pi"}), 0);
}

TEST_F(SafeFileTest, AbandonLeavesTheTargetAsItWas) {
  Write("old.pi", "old");
  SafeFile file;
  ASSERT_EQ(SafeFileBegin(At("old.pi"), file), 0);
  ASSERT_EQ(SafeFileWrite(file, "half", 4), 0);
  SafeFileAbandon(file);
  EXPECT_EQ(Read("old.pi"), "old");
  EXPECT_EQ(Others({"old.pi"}), 0);
}

TEST_F(SafeFileTest, TargetsThatAreNotFilesAreRefusedAndKept) {
  fs::create_directory(At("folder"));
  ASSERT_EQ(mkfifo(At("fifo").c_str(), 0600), 0);
  SafeFile file;
  // The refusal comes from SafeFileBegin already, before any bytes are written, and the error
  // tells a folder from another kind of non-file.
  EXPECT_EQ(SafeFileBegin(At("folder"), file), EISDIR);
  EXPECT_EQ(SafeFileBegin(At("fifo"), file), EEXIST);
  EXPECT_EQ(SafeFileBegin(At("missing/x.pi"), file), ENOENT);
  EXPECT_TRUE(fs::is_directory(At("folder")));
  EXPECT_TRUE(fs::is_fifo(At("fifo")));
  EXPECT_EQ(Others({"folder", "fifo"}), 0);
}

TEST_F(SafeFileTest, PendingTemporariesAreRemovedOnRequest) {
  SafeFile file;
  ASSERT_EQ(SafeFileBegin(At("page.pi"), file), 0);
  // The target does not exist before the commit, so the one entry is the temporary, made in the
  // target's own folder.
  EXPECT_EQ(Others({}), 1);
  RemovePendingTemporaries();
  EXPECT_EQ(Others({}), 0);
  // The handle is still open here although its temporary is gone, so abandoning has to cope with
  // that.
  SafeFileAbandon(file);
}

TEST_F(SafeFileTest, OnlyRegularFilesAreRead) {
  Write("file", "bytes");
  fs::create_symlink("file", At("link"));
  fs::create_symlink("/dev/zero", At("zero"));
  fs::create_directory(At("folder"));
  ASSERT_EQ(mkfifo(At("fifo").c_str(), 0600), 0);
  struct Case {
    const char* Name;
    // Links are followed: "link" reads as its file, while "zero" leads to a device and counts as
    // missing. The fifo has no writer, so a plain blocking open for reading would hang the test.
    int Error;
  } cases[] = {{"file", 0}, {"link", 0}, {"zero", ENOENT}, {"fifo", ENOENT}, {"folder", EISDIR}, {"none", ENOENT}};
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(ReadRegularFile(At(c.Name), 100, bytes), c.Error) << c.Name;
    if (c.Error == 0) {
      EXPECT_EQ(bytes, "bytes") << c.Name;
    }
  }
  std::string bytes;
  // The file holds 5 bytes against a limit of 4: too long is an error, not a shortened read.
  EXPECT_EQ(ReadRegularFile(At("file"), 4, bytes), EFBIG);
}

}  // namespace
