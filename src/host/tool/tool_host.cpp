#include "host/tool/tool_host.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "machine/machine.h"
#include "machine/sjis.h"

std::uint16_t StartToolMachine(unsigned paragraphs) {
  static ToolHost host;
  static std::vector<std::uint8_t> memory;
  if (paragraphs > MaxWorkParagraphs) paragraphs = MaxWorkParagraphs;
  memory.assign(static_cast<std::size_t>(paragraphs) * 16, 0);
  MachineReset(&host);
  MapMemory(WorkBufferSegment, memory.data(), static_cast<std::uint32_t>(memory.size()));
  return WorkBufferSegment;
}

std::string DosPathOf(std::string_view hostPath) {
  std::string path(hostPath);
  if (path.empty() || path[0] != '/') {
    char* resolved = realpath(".", nullptr);
    if (resolved != nullptr) {
      path = std::string(resolved) + "/" + path;
      std::free(resolved);
    }
  }
  return Utf8ToSjis(path);
}
