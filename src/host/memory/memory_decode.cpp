/*
 * Runs the Pi codec on bytes in memory by giving the shared machine a one-file host and a mapped
 * work buffer, then undoing both.
 */
#include "host/memory/memory_decode.h"

#include "host/memory/memory_file_host.h"
#include "machine/machine.h"

namespace {
constexpr std::uint16_t WorkSegment = 0x0100;
}

std::int16_t DecodeInMemory(const std::uint8_t* bytes, std::size_t size, std::uint8_t* work, const PiOutput& output) {
  MemoryFileHost host(bytes, size);
  MachineReset(&host);
  MapMemory(WorkSegment, work, MemoryWorkBytes);
  std::int16_t result = PiDecode("PICTURE.PI", WorkSegment, MemoryWorkParagraphs, 0, 0, 100, 0, output);
  MapMemory(0, nullptr, 0);
  // host is a local, so the machine must not keep its address past the return.
  MachineReset(nullptr);
  return result;
}

bool GroupIsExact(const CodecWorkArea& area, std::uint64_t bytesUsed, std::size_t available, bool whole) {
  return bytesUsed <= available || (whole && area.LinesLeft < 4);
}
