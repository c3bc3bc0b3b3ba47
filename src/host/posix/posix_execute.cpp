// The POSIX host's programs and environment: a DOS program run with its
// command tail as arguments, its output taken for the console, and the
// process environment in code page 932.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "host/posix/posix_host.h"
#include "host/posix/terminal_text.h"
#include "machine/dos.h"
#include "machine/sjis.h"

extern char** environ;

namespace {

// The words of a command tail (Shift-JIS), split at runs of blanks and tabs
// as a DOS C runtime splits them: there is no quoting.
std::vector<std::string> TailWords(std::string_view tail) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < tail.size() && tail[i] != ' ' && tail[i] != '\t') ++i;
    if (i > start) words.emplace_back(tail.substr(start, i - start));
  }
  return words;
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The command and file of an interpreter's tail "/C command file".
std::string_view WithoutSwitch(std::string_view tail) {
  std::size_t start = tail.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  tail.remove_prefix(start);
  if (tail.size() >= 2 && tail[0] == '/' && (tail[1] == 'C' || tail[1] == 'c')) tail.remove_prefix(2);
  std::size_t rest = tail.find_first_not_of(" \t");
  return rest == std::string_view::npos ? std::string_view() : tail.substr(rest);
}

}  // namespace

std::string PosixHost::HandledFileArgument(std::string_view dosName) const {
  std::string name = SjisToUtf8(dosName);
  if (HostCanName(dosName)) {
    std::string found = HostPath(dosName);
    if (IsRegularFile(found)) name = found;
  }
  if (!name.empty() && name[0] == '-') name = "./" + name;
  return name;
}

std::string PosixHost::ListFileIdentity(std::string_view dosListPath) const {
  std::string path = HostPath(dosListPath);
  char* canonical = realpath(path.c_str(), nullptr);
  if (canonical == nullptr) return path;
  std::string identity = canonical;
  std::free(canonical);
  return identity;
}

bool PosixHost::HandlersMayRun(std::string_view tail) {
  if (trustHandlers_) return true;
  if (!skipSaid_) {
    skipSaid_ = true;
    WriteStderr("pxavu: a handler of the collection was not run (" + VisibleInLine(SjisToUtf8(WithoutSwitch(tail))) +
                "); handlers run only with --trust-handlers\n");
  }
  return false;
}

std::uint16_t PosixHost::ProgramStart(std::string_view dosProgram, std::string_view tail) {
  if (!HostCanName(dosProgram) || tail.find('\0') != std::string_view::npos) return DosFileNotFound;
  if (!HandlersMayRun(tail)) return DosFileNotFound;
  std::string program = HostPath(dosProgram);
  std::vector<std::string> words = TailWords(tail);
  std::vector<std::string> arguments = {program};
  for (std::size_t i = 0; i < words.size(); ++i) {
    bool handledFile = i + 1 == words.size() && i > 0;
    arguments.push_back(handledFile ? HandledFileArgument(words[i]) : SjisToUtf8(words[i]));
  }
  if (words.size() > 1) HandContainerFile(words.back(), arguments.back());
  programText_ = ProgramText{};
  programOutput_.clear();
  return program_.Start(program, arguments) ? DosOk : DosFileNotFound;
}

// Raw output is read in pieces of half the room given, so that what it
// becomes (a CR before each LF at most doubles it) always fits.
bool PosixHost::ProgramOutput(char* buffer, std::size_t capacity, std::size_t& count) {
  count = 0;
  bool running = true;
  if (programOutput_.empty()) {
    std::string raw(capacity / 2, '\0');
    std::size_t got = 0;
    running = program_.Output(raw.data(), raw.size(), got);
    programOutput_ = programText_.Take(std::string_view(raw.data(), got));
    if (!running) programOutput_ += programText_.Finish();
  }
  count = std::min(capacity, programOutput_.size());
  programOutput_.copy(buffer, count);
  programOutput_.erase(0, count);
  if (!running && programOutput_.empty()) handlerCopy_.reset();  // a container file's copy goes with its handler
  return running || !programOutput_.empty();
}

const std::vector<std::string>& PosixHost::Environment() {
  if (environmentSet_) return environment_;
  environment_.clear();
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment_.push_back(Utf8ToSjis(*entry));
  }
  return environment_;
}

void PosixHost::SetEnvironment(std::vector<std::string> environment) {
  environment_ = std::move(environment);
  environmentSet_ = true;
}
