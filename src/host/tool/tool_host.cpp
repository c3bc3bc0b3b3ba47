#include "host/tool/tool_host.h"

#include <vector>

#include "machine/machine.h"
#include "machine/sjis.h"

std::uint16_t StartToolMachine(unsigned paragraphs, Host* host) {
  static ToolHost toolHost;
  static std::vector<std::uint8_t> memory;
  if (paragraphs > MaxWorkParagraphs) paragraphs = MaxWorkParagraphs;
  memory.assign(static_cast<std::size_t>(paragraphs) * 16, 0);
  MachineReset(host != nullptr ? host : &toolHost);
  MapMemory(WorkBufferSegment, memory.data(), static_cast<std::uint32_t>(memory.size()));
  return WorkBufferSegment;
}

std::string DosPathOf(std::string_view hostPath) {
  // A relative path stays relative: the host resolves it against the current
  // folder, whatever that folder's own name is.
  return Utf8ToSjis(hostPath);
}
