// pitool stopped half-way by Ctrl+C or a kill: every output is either its
// old content or complete, no temporary file is left, and the exit code
// tells which signal ended it (128 + the signal).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "tools/pitool_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int Files = 40;  // each takes a good tenth of a second: the signal lands in the middle

class PitoolSignal : public PitoolTest {
 public:
  void SetUp() override {
    PitoolTest::SetUp();
    // One large picture of noise, under many names.
    std::mt19937 random(7);
    std::vector<std::uint8_t> indices(1280 * 8000);
    for (std::uint8_t& index : indices) index = static_cast<std::uint8_t>(random() & 15);
    ASSERT_TRUE(WritePngImage(PathOf("big.png"), IndexedImage(1280, 8000, indices, 16, 4)));
    ASSERT_EQ(Run({"encode", "big.png", "big.pi"}).ExitCode, 0);
    ASSERT_EQ(Run({"decode", "big.pi", "big-back.png"}).ExitCode, 0);
    for (const char* folder : {"png", "pi", "out"}) fs::create_directory(PathOf(folder));
    for (int i = 0; i < Files; ++i) {
      fs::create_hard_link(PathOf("big.png"), PathOf("png/" + Name(i) + ".png"));
      fs::create_hard_link(PathOf("big.pi"), PathOf("pi/" + Name(i) + ".pi"));
    }
  }
  static std::string Name(int i) { return "p" + std::to_string(100 + i); }

  // Starts pitool in Folder; its output goes nowhere.
  pid_t Start(const std::vector<std::string>& args) const {
    std::vector<std::string> words = {std::string(PXAVU_BINARY_DIR) + "/pitool"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
      int nothing = open("/dev/null", O_WRONLY);
      if (chdir(Folder.c_str()) != 0 || dup2(nothing, 1) < 0 || dup2(nothing, 2) < 0) _exit(126);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return child;
  }
  // Waits until a temporary file is being written in out/; false when none
  // appeared before the process ended.
  bool WaitForTemporary(pid_t child) const {
    for (;;) {
      for (const std::string& name : FolderNames(PathOf("out")))
        if (name[0] == '.') return true;
      int status;
      if (waitpid(child, &status, WNOHANG) == child) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
};

TEST_F(PitoolSignal, AKilledRunLeavesOldOrCompleteOutputsAndNoTemporaryFile) {
  struct Case {
    const char* What;
    std::vector<std::string> Args;
    const char* Extension;  // of the outputs
    const char* Complete;   // what a complete output holds
    int Signal, ExitCode;
  };
  std::vector<std::string> encode = {"encode"}, decode = {"decode"};
  for (int i = 0; i < Files; ++i) {
    encode.push_back("png/" + Name(i) + ".png");
    decode.push_back("pi/" + Name(i) + ".pi");
  }
  for (auto* args : {&encode, &decode}) args->insert(args->end(), {"--outdir", "out"});
  const Case cases[] = {
      {"encode, killed", encode, ".pi", "big.pi", SIGTERM, 143},
      {"encode, Ctrl+C", encode, ".pi", "big.pi", SIGINT, 130},
      {"decode, killed", decode, ".png", "big-back.png", SIGTERM, 143},
  };
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    for (int i = 0; i < Files; ++i) WriteFile(PathOf("out/" + Name(i) + c.Extension), old);
    pid_t child = Start(c.Args);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitForTemporary(child)) << "pitool ended before it could be stopped";
    kill(child, c.Signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by pitool's handler";
    EXPECT_EQ(WEXITSTATUS(status), c.ExitCode);

    const std::vector<std::uint8_t> complete = FileBytes(PathOf(c.Complete));
    int kept = 0;
    for (int i = 0; i < Files; ++i) {
      std::vector<std::uint8_t> bytes = FileBytes(PathOf("out/" + Name(i) + c.Extension));
      EXPECT_TRUE(bytes == old || bytes == complete) << Name(i) << ": " << bytes.size() << " bytes";
      kept += bytes == old;
    }
    EXPECT_GT(kept, 0) << "the signal came after the last file";
    std::vector<std::string> names = FolderNames(PathOf("out"));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Files)) << testing::PrintToString(names);
    fs::remove_all(PathOf("out"));
    fs::create_directory(PathOf("out"));
  }
}

}  // namespace
