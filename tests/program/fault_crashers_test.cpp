// Every file that once broke a fuzz target stays a case that must end
// cleanly: the list-file, document and console files run through the fuzz
// targets' own code and checks (their seeds too), the PNG files through
// `pitool encode`, and what it writes back through `pitool decode`.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define PXAVU_FUZZ_NO_ENTRY
#include "../../fuzz/console_fuzz.cpp"
#include "../../fuzz/document_fuzz.cpp"
#include "../../fuzz/list_file_fuzz.cpp"

namespace {

namespace fs = std::filesystem;

// The files of a folder in name order; none when it does not exist.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

struct Target {
  const char* Name;  // fuzz/seeds/<name>, tests/data/<name>_crashers
  std::string (*Case)(const std::uint8_t* data, std::size_t size);
};

const Target Targets[] = {
    {"list_file", list_file_fuzz::ListFileCase},
    {"document", document_fuzz::DocumentCase},
    {"console", console_fuzz::ConsoleCase},
};

TEST(FaultCrashers, CrasherAndSeedFilesEndCleanlyThroughTheirTargets) {
  const fs::path source = PXAVU_SOURCE_DIR;
  for (const Target& target : Targets) {
    std::vector<fs::path> files = FilesIn(source / "tests/data" / (std::string(target.Name) + "_crashers"));
    std::vector<fs::path> seeds = FilesIn(source / "fuzz/seeds" / target.Name);
    EXPECT_FALSE(seeds.empty()) << "no seeds for " << target.Name;
    files.insert(files.end(), seeds.begin(), seeds.end());
    for (const fs::path& file : files) {
      std::string bytes = Bytes(file);
      EXPECT_EQ(target.Case(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "") << file;
    }
  }
}

// pitool's exit code for a command line, or -1 when it did not end by itself.
int Pitool(const std::string& arguments) {
  int status = std::system((std::string(PXAVU_BINARY_DIR) + "/pitool " + arguments + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FaultCrashers, PngCrasherFilesAreConvertedOrRefusedCleanly) {
  if (!fs::exists(fs::path(PXAVU_BINARY_DIR) / "pitool")) GTEST_SKIP() << "pitool is not built";
  const fs::path source = PXAVU_SOURCE_DIR;
  std::vector<fs::path> files = FilesIn(source / "tests/data/png_encode_crashers");
  std::vector<fs::path> seeds = FilesIn(source / "fuzz/seeds/png_encode");
  files.insert(files.end(), seeds.begin(), seeds.end());
  const fs::path out = fs::temp_directory_path() / ("pxavu-png-crasher-" + std::to_string(getpid()));
  const std::string pi = (out.string() + ".pi"), png = out.string() + ".png";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    int encoded = Pitool("encode '" + file.string() + "' '" + pi + "'");
    EXPECT_TRUE(encoded == 0 || encoded == 1) << "exit code " << encoded;
    if (encoded == 0) {
      EXPECT_EQ(Pitool("decode '" + pi + "' '" + png + "'"), 0);
    } else {
      EXPECT_FALSE(fs::exists(pi)) << "a refused PNG left its output";
    }
    fs::remove(pi);
    fs::remove(png);
  }
}

}  // namespace
