// libFuzzer target: arbitrary bytes as a list file through ParseListFile,
// the Catalogue it leaves compared with a plain model of the list-file rules.
// The tests replay the crasher files through ListFileCase with
// PXAVU_FUZZ_NO_ENTRY defined.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/data_area.h"
#include "catalogue/catalogue.h"
#include "host/posix/posix_host.h"
#include "host/tool/tool_host.h"
#include "machine/dos.h"
#include "machine/machine.h"

namespace list_file_fuzz {

class QuietHost : public PosixHost {
 public:
  void Poll(PollKind) override { clock_ += 256; }
  std::uint64_t Now() override { return clock_; }
  void FrameReady(std::uint64_t) override {}
  bool WriteStdout(std::string_view) override { return true; }
  void WriteStderr(std::string_view) override {}

 private:
  std::uint64_t clock_ = 0;
};

struct ModelCatalogue {
  std::vector<std::pair<std::string, std::string>> Entries;  // name, title
  int Handlers = 0;
  int FirstMenuItem = 0;
};

constexpr std::size_t LineBytes = 80, NameBytes = 12, TitleBytes = 50;
constexpr int Slots = 80;
constexpr char Cr = 0x0D, Lf = 0x0A, Eof = 0x1A, Tab = 0x09;

// One line read as the list file's rules say: up to 80 bytes before a CR or
// 1Ah, then the rest skipped with its CR and one LF after it.
std::string ModelLine(std::string_view bytes, std::size_t& at) {
  std::string line;
  while (at < bytes.size() && bytes[at] != Cr && bytes[at] != Eof && line.size() < LineBytes) line += bytes[at++];
  while (at < bytes.size() && bytes[at] != Eof) {
    if (bytes[at++] != Cr) continue;
    if (at < bytes.size() && bytes[at] == Lf) ++at;
    break;
  }
  return line;
}

// Blank lines are skipped and entries past the 80th are dropped (they count
// for nothing, not even as handlers), as the reader chose.
void ModelTake(const std::string& line, ModelCatalogue& model) {
  if (line.empty() || line[0] == ';') return;
  if (line[0] == '#') {
    model.FirstMenuItem = static_cast<int>(model.Entries.size());
    return;
  }
  if (static_cast<int>(model.Entries.size()) == Slots) return;
  if (line[0] == '.') ++model.Handlers;
  std::size_t tab = line.find(Tab);
  std::string name = line.substr(0, tab), title;
  if (tab != std::string::npos) {
    std::size_t start = line.find_first_not_of(Tab, tab);
    if (start != std::string::npos) title = line.substr(start);
  }
  model.Entries.emplace_back(name.substr(0, NameBytes), title.substr(0, TitleBytes));
}

ModelCatalogue Model(std::string_view bytes) {
  ModelCatalogue model;
  std::size_t at = 0;
  while (at < bytes.size() && bytes[at] != Eof) ModelTake(ModelLine(bytes, at), model);
  return model;
}

std::string Compare(const ModelCatalogue& model) {
  int last = static_cast<int>(model.Entries.size()) - 1;
  if (LastItem != last) return "LastItem " + std::to_string(LastItem) + ", want " + std::to_string(last);
  if (HandlerCount != model.Handlers) return "HandlerCount " + std::to_string(HandlerCount);
  if (FirstMenuItem != model.FirstMenuItem) return "FirstMenuItem " + std::to_string(FirstMenuItem);
  for (int i = 0; i < CatalogueSize; ++i) {
    std::string name, title;
    if (i <= last) std::tie(name, title) = model.Entries[static_cast<std::size_t>(i)];
    if (ItemNames[i].View() != name) return "name of entry " + std::to_string(i);
    if (ItemTitles[i].View() != title) return "title of entry " + std::to_string(i);
  }
  return "";
}

// Parses the bytes as a list file; an empty result when the Catalogue is
// what the rules give, else what differs.
std::string ListFileCase(const std::uint8_t* data, std::size_t size) {
  static QuietHost host;
  static const std::string path = "/tmp/pxavu-list-fuzz-" + std::to_string(getpid()) + ".lst";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return "cannot write " + path;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  MachineReset(&host);
  std::string problem;
  try {
    ParseListFile(DosPathOf(path));
    problem = Compare(Model(std::string_view(reinterpret_cast<const char*>(data), size)));
  } catch (const ProgramExit& exit) {
    problem = "stopped with exit code " + std::to_string(exit.Code);
  }
  DosCloseAll();
  std::remove(path.c_str());
  return problem;
}

}  // namespace list_file_fuzz

#ifndef PXAVU_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = list_file_fuzz::ListFileCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "list file: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
#endif
