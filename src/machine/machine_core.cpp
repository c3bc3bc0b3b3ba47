// The machine state, far memory, system information and the retrace clock.
#include <cstring>

#include "machine/machine.h"
#include "machine/machine_poll.h"

namespace {

// Retraces begun by machine time `now`: frame n's retrace starts
// RetraceTicks before the end of that frame.
std::uint64_t RetracesBegunAt(std::uint64_t now) { return (now + RetraceTicks) / TicksPerFrame; }

}  // namespace

void MachineReset(Host* host, std::uint8_t systemByte) {
  static const MachineState blank{};
  Machine() = blank;
  Machine().TheHost = host;
  Machine().SystemByte = systemByte;
  // Retraces begun before the reset count as already reported, so the first poll calls FrameReady
  // only for a later one, even when the host's clock does not start at zero.
  if (host != nullptr) Machine().RetracesBegun = RetracesBegunAt(host->Now());
}

void MapMemory(std::uint16_t segment, std::uint8_t* bytes, std::uint32_t size) {
  Machine().MemorySegment = segment;
  Machine().Memory = bytes;
  Machine().MemorySize = bytes != nullptr ? size : 0;
}

std::uint8_t* FarPointer(std::uint16_t segment, std::uint16_t offset, std::uint32_t length) {
  const MachineState& m = Machine();
  if (m.Memory == nullptr) return nullptr;
  // Computed in 32 bits, so the sum does not wrap at 1 MB: FFFFh:FFFFh gives 10FFEFh.
  std::uint32_t linear = static_cast<std::uint32_t>(segment) * 16 + offset;
  std::uint32_t base = static_cast<std::uint32_t>(m.MemorySegment) * 16;
  if (linear < base) return nullptr;
  std::uint32_t start = linear - base;
  // The first test keeps the subtraction from wrapping, and comparing length with what remains
  // avoids an overflow in start + length. A zero length exactly at the end passes.
  if (start > m.MemorySize || length > m.MemorySize - start) return nullptr;
  return m.Memory + start;
}

void SystemInformation(std::uint8_t block[SystemInfoBlockSize]) {
  std::memset(block, 0, SystemInfoBlockSize);
  block[0] = Machine().SystemByte;
  block[3] = 1;  // 640x400 display
}

void MachinePollHost(PollKind kind) {
  Host* host = Machine().TheHost;
  if (host == nullptr) return;
  host->Poll(kind);
  // The clock is read after Poll, which may have moved it. Several retraces since the last poll
  // make one call: going from 5 to 8 gives a single FrameReady(8).
  std::uint64_t begun = RetracesBegunAt(host->Now());
  if (begun > Machine().RetracesBegun) {
    Machine().RetracesBegun = begun;
    host->FrameReady(begun);
  }
}

std::uint8_t ReadRetraceStatus() {
  MachinePollHost(PollKind::PortRead);
  Host* host = Machine().TheHost;
  if (host == nullptr) return 0;
  std::uint64_t inFrame = host->Now() % TicksPerFrame;
  return inFrame >= TicksPerFrame - RetraceTicks ? 1 : 0;
}
