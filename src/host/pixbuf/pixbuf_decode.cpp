// A decode attempt: the machine is reset onto a memory host serving the
// bytes, the loader's work buffer is mapped, and nothing of it stays set
// once the attempt returns, so loaders may take turns freely.
#include "host/pixbuf/pixbuf_decode.h"

#include "host/memory/memory_decode.h"
#include "machine/machine.h"
#include "machine/shown_colour.h"
#include "pi/pi_decoder.h"

namespace {

struct GroupSink {
  std::size_t Available = 0;
  bool Whole = false;
  RgbRows Rows;
  std::uint32_t FirstNew = 0;
  std::uint64_t BytesUsed = 0;  // set by the decoder before each group
  PrefixDecode Outcome;
};

// The pixels hold colour x 16; each palette byte becomes the component the
// machine shows for it.
void WriteRgbRow(const CodecWorkArea& area, const std::uint8_t* line, std::uint8_t* rgb) {
  for (std::uint32_t x = 0; x < area.Width; ++x, rgb += 3) {
    const std::uint8_t* entry = area.Palette + 3 * (line[x] >> 4);
    rgb[0] = ShownComponent(entry[0]);
    rgb[1] = ShownComponent(entry[1]);
    rgb[2] = ShownComponent(entry[2]);
  }
}

// Takes the group when the bytes decide it; an undecided group ends the
// decoding (true), so that an attempt costs no more than the bytes it has.
bool TakeRgbGroup(CodecWorkArea& area, void* context) {
  auto& sink = *static_cast<GroupSink*>(context);
  bool partialLast = area.LinesLeft < 4;
  if (!GroupIsExact(area, sink.BytesUsed, sink.Available, sink.Whole)) return true;
  std::uint32_t lines = partialLast ? area.LinesLeft : 4;
  std::uint32_t group = sink.Outcome.ExactGroups;
  if (group >= sink.FirstNew) {
    const std::uint8_t* line = area.PixelBuffer + area.AreaStart;
    for (std::uint32_t row = 0; row < lines; ++row, line += area.Width) {
      std::size_t y = std::size_t{group} * 4 + row;
      WriteRgbRow(area, line, sink.Rows.Pixels + y * sink.Rows.Rowstride);
    }
  }
  area.LinesLeft = static_cast<std::uint16_t>(area.LinesLeft - lines);
  sink.Outcome.ExactGroups = group + 1;
  sink.Outcome.Complete = area.LinesLeft == 0;
  return sink.Outcome.Complete;
}

}  // namespace

PrefixDecode DecodePrefix(const std::vector<std::uint8_t>& bytes, bool whole, std::uint8_t* work,
                          const RgbRows& rows, std::uint32_t firstNew) {
  GroupSink sink;
  sink.Available = bytes.size();
  sink.Whole = whole;
  sink.Rows = rows;
  sink.FirstNew = firstNew;
  sink.Outcome.Result = DecodeInMemory(bytes.data(), bytes.size(), work, PiOutput{TakeRgbGroup, &sink, &sink.BytesUsed});
  return sink.Outcome;
}
