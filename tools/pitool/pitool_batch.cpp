#include "pitool_batch.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "pitool_session.h"

namespace {

constexpr std::size_t Handful = 5;

std::string OutputFor(const std::string& in, const std::string& outdir, const std::string& extension) {
  std::filesystem::path name = std::filesystem::path(in).filename();
  name.replace_extension(extension);
  return (std::filesystem::path(outdir) / name).string();
}

// Rewrites the one progress line in place; a new line only at the end.
void ShowProgress(std::size_t done, std::size_t total, std::size_t failed) {
  std::fprintf(stderr, "\rpitool: %zu of %zu converted", done, total);
  if (failed > 0) std::fprintf(stderr, ", %zu failed", failed);
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

bool TakeOutdir(std::vector<std::string>& args, std::string& outdir, std::string& problem) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--outdir") continue;
    if (i + 1 == args.size()) return problem = "--outdir needs a folder", false;
    outdir = args[i + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    return true;
  }
  return true;
}

int ConvertEach(const std::vector<std::string>& inputs, const std::string& outdir, const std::string& extension,
                const std::function<int(const std::string& in, const std::string& out)>& convert) {
  if (!std::filesystem::is_directory(outdir)) return Refuse(outdir, "not a folder");
  bool progress = inputs.size() > Handful && isatty(STDERR_FILENO);
  std::size_t failed = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (progress) std::fputs("\r\x1b[K", stderr);  // a failure's message replaces the progress line
    if (convert(inputs[i], OutputFor(inputs[i], outdir, extension)) != ExitOk) ++failed;
    if (progress) ShowProgress(i + 1, inputs.size(), failed);
  }
  return failed == 0 ? ExitOk : ExitBadInput;
}
