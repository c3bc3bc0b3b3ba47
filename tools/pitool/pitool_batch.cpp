/*
 * Converts many files on a small pool of threads. ConvertEach pairs each input with its output
 * path and passes the work as plain indices to ConvertNumbered, whose threads draw them from one
 * shared counter until none is left. A failure is only counted, and the count decides the exit
 * code.
 */
#include "pitool_batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "pitool_session.h"

namespace {

constexpr std::size_t Handful = 5;

std::string OutputFor(const std::string& in, const std::string& outdir, const std::string& extension) {
  // Only the last extension changes: in/a.b.png with ".pi" and folder out gives out/a.b.pi.
  std::filesystem::path name = std::filesystem::path(in).filename();
  name.replace_extension(extension);
  return (std::filesystem::path(outdir) / name).string();
}

// Rewrites the one progress line in place; a new line only at the end.
void ShowProgress(std::size_t done, std::size_t total, std::size_t failed) {
  std::string text = "pitool: " + std::to_string(done) + " of " + std::to_string(total) + " converted";
  if (failed > 0) text += ", " + std::to_string(failed) + " failed";
  WriteProgressLine(text, done == total);
}

}  // namespace

bool TakeOutdir(std::vector<std::string>& args, std::string& outdir, std::string& problem) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--outdir") continue;
    if (i + 1 == args.size()) return problem = "--outdir needs a folder", false;
    outdir = args[i + 1];
    // Removes the option and its value together, leaving the other arguments in order.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    return true;
  }
  return true;
}

std::size_t ConvertNumbered(std::size_t count, const std::function<int(std::size_t)>& convert, unsigned workers) {
  bool progress = count > Handful && isatty(STDERR_FILENO);
  std::atomic<std::size_t> next{0};
  std::mutex countLock;
  std::size_t done = 0, failed = 0;
  auto work = [&] {
    for (std::size_t i; (i = next++) < count;) {
      bool ok = convert(i) == ExitOk;
      // Taken after convert, so conversions overlap while the counts and the progress line change
      // together.
      std::lock_guard lock(countLock);
      ++done;
      if (!ok) ++failed;
      if (progress) ShowProgress(done, count, failed);
    }
  };
  // Eight workers for three files give three threads; no workers, or no files, still give one,
  // which keeps clamp's upper bound from falling below its lower.
  std::size_t threads = std::clamp<std::size_t>(workers, 1, count == 0 ? 1 : count);
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread is itself a worker.
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // The threads use this function's locals by reference, so all must end before failed is read and
  // returned.
  for (std::thread& thread : pool) thread.join();
  return failed;
}

int ConvertEach(const std::vector<std::string>& inputs, const std::string& outdir, const std::string& extension,
                const std::function<int(const std::string& in, const std::string& out)>& convert,
                unsigned workers) {
  if (!std::filesystem::is_directory(outdir)) return Refuse(outdir, "not a folder");
  std::size_t failed = ConvertNumbered(
      inputs.size(), [&](std::size_t i) { return convert(inputs[i], OutputFor(inputs[i], outdir, extension)); },
      workers);
  return failed == 0 ? ExitOk : ExitBadInput;
}
