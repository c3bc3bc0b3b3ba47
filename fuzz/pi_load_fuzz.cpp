// libFuzzer target: arbitrary bytes as a Pi file through PiLoad at a few
// work buffer sizes (with and without room for the OffscreenStore, and one
// whose ReadBuffer is tiny), then the strips and the brightness call that
// read what the load left.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/posix/posix_host.h"
#include "machine/machine.h"
#include "pi/pi_decoder.h"
#include "pi/pi_format.h"
#include "pi/picture_output.h"

namespace {

class FuzzHost : public PosixHost {
 public:
  void Poll(PollKind) override { ++clock_; }
  std::uint64_t Now() override { return clock_; }
  void FrameReady(std::uint64_t) override {}
  bool WriteStdout(std::string_view) override { return true; }

 private:
  std::uint64_t clock_ = 0;
};

constexpr std::uint16_t Segment = 0x0100;

struct Run {
  std::uint16_t Paragraphs;
  std::uint8_t Options;
  bool Strips;
};
constexpr Run Runs[] = {{40000, 0x0D, true}, {4096, 0x00, true}, {530, 0x01, false}};

// Pictures larger than this take seconds each under the sanitizers and
// reach no code that smaller ones do not; the tests load such sizes.
constexpr std::uint64_t MaxPixels = 65536;

std::uint16_t Word(const std::uint8_t* data, std::size_t size, std::size_t at) {
  return at + 1 < size ? static_cast<std::uint16_t>(data[size - 1 - at] | data[size - 2 - at] << 8) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzHost host;
  static std::vector<std::uint8_t> memory;
  // The header as read without and with the comment printed.
  for (auto read : {PiReadHeader, PiReadHeaderAfterComment}) {
    PiHeader header;
    if (read(data, size, header) == PiOk && std::uint64_t{header.Width} * header.Height > MaxPixels) return -1;
  }
  static const std::string path = "/tmp/pxavu-pi-fuzz-" + std::to_string(getpid()) + ".pi";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  for (const Run& run : Runs) {
    MachineReset(&host);
    memory.assign(static_cast<std::size_t>(run.Paragraphs) * 16, 0xCC);
    MapMemory(Segment, memory.data(), static_cast<std::uint32_t>(memory.size()));
    // Position from the file when the input's last byte is odd.
    std::int16_t at = size > 0 && (data[size - 1] & 1) ? -1 : 0;
    PiLoad(path, Segment, run.Paragraphs, at, at, 100, run.Options);
    if (run.Strips) {
      DrawRowStrip(Word(data, size, 1) & 0x7F, Word(data, size, 3) & 0x7FF, 0, 384);
      DrawColumnStrip(Word(data, size, 5) & 0x7F, Word(data, size, 7) & 0x7FF, 624, 0);
    }
    PiSetBrightness(50);
  }
  MapMemory(0, nullptr, 0);
  return 0;
}
