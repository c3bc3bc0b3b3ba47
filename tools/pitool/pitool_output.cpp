/*
 * Gives an output file its final name in one step, by way of a temporary file in the same folder.
 * The caller creates the temporary file, fills it through output.Path, and then commits or
 * discards it. A non-empty Path means that there is a temporary file to deal with; committing and
 * discarding both clear it, so a later discard does nothing.
 */
#include "pitool_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

constexpr int Attempts = 100;

// ".NAME." + six letters and digits, unlikely to meet another writer's.
std::string TemporaryName(const std::filesystem::path& target) {
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<unsigned> counter{0};
  std::minstd_rand random(static_cast<unsigned>(getpid()) * 7919u + counter++ * 104729u +
                          static_cast<unsigned>(std::random_device{}()));
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += Letters[random() % (sizeof Letters - 1)];
  return (target.parent_path() / ("." + target.filename().string() + "." + suffix)).string();
}

}  // namespace

bool CreateTemporaryBeside(const std::string& target, TemporaryOutput& output, std::string& reason) {
  output.Target = target;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    std::string path = TemporaryName(target);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      output.Path = path;
      return true;
    }
    // Only a name already taken is worth another try; other errors, such as a missing folder,
    // would come back with each new name.
    if (errno != EEXIST) {
      reason = std::string("cannot create a file in its folder: ") + std::strerror(errno);
      return false;
    }
  }
  reason = "cannot find a free temporary name in its folder";
  return false;
}

bool CommitTemporary(TemporaryOutput& output, std::string& reason) {
  if (std::rename(output.Path.c_str(), output.Target.c_str()) == 0) {
    output.Path.clear();
    return true;
  }
  // The text of errno is taken before DiscardTemporary, whose own calls may change errno.
  reason = std::string("cannot rename the finished file into place: ") + std::strerror(errno);
  DiscardTemporary(output);
  return false;
}

void DiscardTemporary(TemporaryOutput& output) {
  if (!output.Path.empty()) std::remove(output.Path.c_str());
  output.Path.clear();
}
