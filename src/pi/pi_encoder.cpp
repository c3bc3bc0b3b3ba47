// PiEncode, the one encode core: create, header, the areas coded one after
// another, the ending, close. Its work area lies over the lent work buffer.
#include "pi/pi_encoder.h"

#include "machine/dos.h"
#include "machine/machine.h"
#include "pi/pi_encoder_area.h"

namespace {

bool SizeAccepted(std::uint16_t width, std::uint16_t height) {
  // The width must be even because the picture is coded in pairs of pixels.
  return width % 2 == 0 && width >= PiMinWidth && width <= PiMaxWidth && height > 0;
}

// The first part of the work buffer (at most 64 KB, at most what is mapped).
std::uint8_t* FirstPart(std::uint16_t segment, std::uint16_t paragraphs, std::uint32_t& size) {
  size = static_cast<std::uint32_t>(paragraphs) * 16;
  if (size > FirstPartSize) size = FirstPartSize;
  const MachineState& m = Machine();
  // This wraps around when segment lies below the mapped memory, so start means something only
  // once the next test has passed.
  std::uint32_t start = (static_cast<std::uint32_t>(segment) - m.MemorySegment) * 16;
  if (m.Memory == nullptr || segment < m.MemorySegment || start >= m.MemorySize) return nullptr;
  if (size > m.MemorySize - start) size = m.MemorySize - start;
  return FarPointer(segment, 0, size);
}

// The far address of bytes that lie in mapped memory, else 0:0.
FarAddress FarAddressOf(const void* bytes) {
  const MachineState& m = Machine();
  auto at = static_cast<const std::uint8_t*>(bytes);
  if (m.Memory == nullptr || at < m.Memory || at >= m.Memory + m.MemorySize) return FarAddress{0, 0};
  // The linear address is split so that the offset stays below 16: 0x12345 gives segment 0x1234
  // and offset 5. From 0x100000 up the segment would no longer fit in 16 bits.
  auto linear = static_cast<std::uint32_t>(at - m.Memory) + m.MemorySegment * 16u;
  if (linear >= 0x100000) return FarAddress{0, 0};
  return FarAddress{static_cast<std::uint16_t>(linear & 15), static_cast<std::uint16_t>(linear >> 4)};
}

void SetUpArea(SaveWorkArea& area, std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
               std::uint8_t options, std::uint32_t firstPart) {
  area.X = x;
  area.Y = y;
  area.ScreenLine = static_cast<std::uint16_t>(y);
  area.Width = width;
  area.LinesLeft = height;
  area.SaveOptions = options;
  area.SaveState = 0;
  // Kept in the order of positions 1, 3, 4 and 2, not by position number; SetUpRun puts them in
  // order.
  area.Sources[0] = width;
  area.Sources[1] = static_cast<std::uint16_t>(width - 1);
  area.Sources[2] = static_cast<std::uint16_t>(width + 1);
  area.Sources[3] = static_cast<std::uint16_t>(2 * width);
  area.AreaPairs = static_cast<std::uint16_t>(2 * width);
  // The window holds two lines of history and then the four lines being coded. The farthest
  // position looks back 2 * width, so even the first pair of an area stays inside the window.
  area.AreaStart = static_cast<std::uint16_t>(2 * width);
  area.AreaEnd = static_cast<std::uint16_t>(6 * width);
  area.OutputEnd = static_cast<std::uint16_t>(firstPart);
  area.RunLength = 0;
  area.PreviousPosition = -1;
  for (int p = 0; p < 5; ++p) area.CandidateRun[p] = 0;
  area.Position0Source = 4;
}

void SetUpRun(EncoderRun& run, std::uint8_t* buffer, std::uint16_t height, const PiLineSource& source) {
  SaveWorkArea& area = *reinterpret_cast<SaveWorkArea*>(buffer);
  run.Area = &area;
  run.Window = buffer + PixelWindowOffset(area.Width);
  run.Source = &source;
  run.Height = height;
  // Filled equal to Current means that no pixels have been read yet.
  run.Filled = run.Current = area.AreaStart;
  run.Distance[0] = 4;
  // For width 640, positions 1 to 4 lie 640, 1280, 639 and 641 pixels back: one line up, two lines
  // up, up and to the right, up and to the left.
  run.Distance[1] = area.Sources[0];
  run.Distance[2] = area.Sources[3];
  run.Distance[3] = area.Sources[1];
  run.Distance[4] = area.Sources[2];
}

// The opening pair, then every pair of the picture.
void CodePicture(EncoderRun& run) {
  // The area must be read first, since the opening pair is taken from its start. Writing that
  // pair's two colours does not move Current, so the loop codes the pair again, now as a run
  // against the history. ColourRun relies on this: it uses PreviousPosition as an index, so some
  // run must have been written before it is called.
  ReadArea(run);
  std::uint8_t first = run.Window[run.Area->AreaStart], second = run.Window[run.Area->AreaStart + 1];
  WriteColour(run, 0, first);
  WriteColour(run, first, second);
  FillHistoryWithPair(run, first, second);
  run.Area->PreviousPosition = -1;
  while (NextPair(run)) {
    int position = SearchRun(run);
    if (position >= 0) {
      WriteRun(run, position);
    } else {
      ColourRun(run);
    }
  }
}

}  // namespace

std::int16_t PiEncode(std::string_view name, std::uint16_t workSegment, std::uint16_t workParagraphs,
                      std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                      std::uint8_t options, const std::uint8_t palette[48], std::string_view comment,
                      const PiLineSource& source) {
  if (!SizeAccepted(width, height)) return PiBadSize;
  std::uint32_t firstPart = 0;
  std::uint8_t* buffer = FirstPart(workSegment, workParagraphs, firstPart);
  // The buffer must hold the largest header and at least one byte more, because the bit writer
  // stores a byte before it tests for the end. At width 640 the output starts at 4486, so at least
  // 4813 bytes are needed.
  if (buffer == nullptr || firstPart <= OutputBufferOffset(width) + MaxHeaderSize) return DosNotEnoughMemory;

  SaveWorkArea& area = *reinterpret_cast<SaveWorkArea*>(buffer);
  SetUpArea(area, x, y, width, height, options, firstPart);
  area.PaletteAddress = FarAddressOf(palette);
  area.CommentAddress = FarAddressOf(comment.data());
  std::uint16_t handle = 0;
  // When the create fails there is no handle to close, so this returns at once, though the work
  // area has already been overwritten.
  if (std::uint16_t error = DosCreate(name, 0, handle); error != DosOk) {
    DosConsoleChar('a');
    return static_cast<std::int16_t>(error);
  }
  area.FileHandle = handle;
  // Must come before the first WriteColour, which expects each list to hold all sixteen colours.
  ResetColourLists(area);

  EncoderRun run{};
  SetUpRun(run, buffer, height, source);
  std::uint8_t* output = buffer + OutputBufferOffset(width);
  std::uint32_t headerSize =
      WriteHeader(output, area, height, palette ? palette : DefaultPalette, comment.data(), comment.size());
  // Output starts behind the header, so the header goes to the file together with the first codes,
  // in the same write.
  StartBits(run.Bits, output, output + headerSize, buffer + firstPart, handle);
  std::uint16_t error = DosOk;
  try {
    CodePicture(run);
    EndStream(run.Bits);
  } catch (const PiWriteFailure& failure) {
    error = failure.Code;
  }
  // The host drops a file whose write failed or fell short at its close, so
  // nothing is left under the name and whatever was there stays.
  std::uint16_t closed = DosClose(handle);
  // The first error wins: a failure at the close is reported only when all writes succeeded.
  if (error == DosOk) error = closed;
  return static_cast<std::int16_t>(error);
}
