/*
 * Times two ways of decoding the same file: PiDecode handing groups of lines to a sink in memory,
 * and PiLoad. Both go through FastestBatch, which reports the mean of the quickest batch or a
 * negative value on failure. The machine is started once, before both, and the picture's size is
 * read from the codec's work area only after both have succeeded.
 */
#include "web/decode_timing.h"

#include <chrono>
#include <cstring>
#include <vector>

#include "host/tool/tool_host.h"
#include "pi/pi_decoder.h"

namespace {

constexpr unsigned WorkParagraphs = 40000;

struct LineSink {
  std::vector<std::uint8_t> Pixels;
  std::size_t Next = 0;
};

// The four lines copied out, as a consumer would.
bool TakeGroup(CodecWorkArea& area, void* context) {
  auto& sink = *static_cast<LineSink*>(context);
  int lines = area.LinesLeft < 4 ? area.LinesLeft : 4;
  std::size_t bytes = static_cast<std::size_t>(lines) * area.Width;
  // Grows only while the first run fills it; later runs reset Next and reuse the memory, so
  // allocation does not weigh on the fastest batch.
  if (sink.Pixels.size() < sink.Next + bytes) sink.Pixels.resize(sink.Next + bytes);
  std::memcpy(sink.Pixels.data() + sink.Next, area.PixelBuffer + area.AreaStart, bytes);
  sink.Next += bytes;
  area.LinesLeft = static_cast<std::uint16_t>(area.LinesLeft - lines);
  return area.LinesLeft == 0;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A batch's mean: the page's clock is coarse (0.1 ms in Chromium), so one
// run of a small picture cannot be timed alone.
constexpr int Batches = 10;

template <typename Decode>
double FastestBatch(int runs, Decode decode) {
  // 400 runs make 10 batches of 40; fewer than 10 still give one run per batch, so 10 in all.
  int perBatch = runs / Batches > 0 ? runs / Batches : 1;
  double best = 0;
  for (int batch = 0; batch < Batches; ++batch) {
    auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < perBatch; ++run) {
      // No elapsed time is negative, so -1 can stand for a failed decode.
      if (!decode()) return -1;
    }
    double mean = Seconds(start) / perBatch;
    if (batch == 0 || mean < best) best = mean;
  }
  return best;
}

}  // namespace

DecodeTiming TimeDecoding(const std::string& hostPath, int runs) {
  DecodeTiming timing;
  std::uint16_t segment = StartToolMachine(WorkParagraphs);
  std::string path = DosPathOf(hostPath);
  LineSink sink;
  timing.DecodeSeconds = FastestBatch(runs, [&] {
    sink.Next = 0;
    return PiDecode(path, segment, WorkParagraphs, 0, 0, 100, 0, PiOutput{TakeGroup, &sink}) == 0;
  });
  timing.LoadSeconds = FastestBatch(runs, [&] { return PiLoad(path, segment, WorkParagraphs, 0, 0, 100, 0) == 0; });
  // Ok is still false here, which tells the caller not to use the times.
  if (timing.DecodeSeconds < 0 || timing.LoadSeconds < 0) return timing;
  const CodecWorkArea& area = LastCodecArea();
  timing.Megapixels = static_cast<double>(area.Width) * area.Height / 1e6;
  timing.Ok = true;
  return timing;
}
