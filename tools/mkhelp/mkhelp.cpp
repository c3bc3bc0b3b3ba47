// mkhelp IN.txt OUT: PXAVU's own help file from its UTF-8 text, as the
// document viewer reads it: Shift-JIS lines of at most 80 bytes, each ended
// by CR LF. A character without a Shift-JIS form, or a line too long, fails
// the build rather than reaching the user cut or garbled.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/posix/safe_file.h"
#include "machine/sjis.h"

namespace {

constexpr std::size_t TextLimit = 1u << 20;
constexpr std::size_t LineLimit = 80;

// The text as the help file's bytes; false with the problem.
bool HelpBytes(std::string_view utf8, std::string& bytes, std::string& problem) {
  int number = 0;
  for (std::size_t start = 0; start < utf8.size();) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    start = end + 1;
    ++number;
    std::string sjis = Utf8ToSjis(line);
    if (SjisToUtf8(sjis) != line) {
      problem = "line " + std::to_string(number) + " has a character without a Shift-JIS form";
      return false;
    }
    if (sjis.size() > LineLimit) {
      problem = "line " + std::to_string(number) + " is " + std::to_string(sjis.size()) + " bytes, more than 80";
      return false;
    }
    bytes += sjis + "\r\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkhelp IN.txt OUT\n");
    return 2;
  }
  std::string text, bytes, problem;
  if (int error = ReadRegularFile(argv[1], TextLimit, text)) {
    std::fprintf(stderr, "mkhelp: %s: %s\n", argv[1], std::strerror(error));
    return 1;
  }
  if (!HelpBytes(text, bytes, problem)) {
    std::fprintf(stderr, "mkhelp: %s: %s\n", argv[1], problem.c_str());
    return 1;
  }
  if (int error = SafeFileWriteWhole(argv[2], bytes)) {
    std::fprintf(stderr, "mkhelp: %s: %s\n", argv[2], std::strerror(error));
    return 1;
  }
  return 0;
}
