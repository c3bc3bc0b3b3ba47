// PiDecode: the load's set-up around the code stream, from the work buffer's
// layout and the file's header to the palette and the screen mode.
#include "pi/pi_decoder.h"

#include <cstddef>
#include <cstring>

#include "machine/dos.h"
#include "machine/machine.h"
#include "pi/pi_decoder_core.h"
#include "pi/pi_format.h"
#include "pi/picture_output.h"

// Loads a picture inside memory the caller lends. PiDecode checks the room, lays the work area
// over the buffer and calls OpenAndDecode, which fills ReadBuffer once, takes the header from it
// and leaves the pixels to PiDecodeStream. The area's first 256 bytes hold the file name until the
// file is open, then the colour lists. The segment kept here lets PiSetBrightness find the palette
// after the load, so it works on whatever that buffer holds by then.
std::uint16_t PiLastWorkSegment = 0;
std::uint16_t PiStoreBase = 0;

static_assert(offsetof(CodecWorkArea, PlaneRows) == 355);
static_assert(sizeof(CodecWorkArea) <= ReadBufferOffset);

namespace {

constexpr std::uint32_t FirstPartParagraphs = 4096;
constexpr std::uint8_t MaxBrightness = 100;
constexpr std::uint8_t PaletteWord = 6;
constexpr std::uint8_t CommentEnd = 0x1A;

// Stands in where no work area can be reached, so callers get a reference in every case; what they
// write here persists between calls.
CodecWorkArea& NoArea() {
  static CodecWorkArea area{};
  return area;
}

// Scales each component on its way out and leaves area.Palette at full strength, so repeated
// brightness changes don't add up: 240 at 50 percent is sent as 120, fractions dropped.
void SendPalette(CodecWorkArea& area) {
  for (int entry = 0; entry < 16; ++entry) {
    std::uint8_t* request = area.PaletteRequest;
    request[0] = PaletteWord;
    request[1] = 0;
    request[2] = static_cast<std::uint8_t>(entry);
    request[3] = 0;
    request[4] = 0;
    for (int c = 0; c < 3; ++c) request[5 + c] = static_cast<std::uint8_t>(area.Palette[entry * 3 + c] * area.Brightness / 100);
    GraphicsSetPaletteEntry(request);
  }
}

// Prints the comment up to its 1Ah, when the bytes read hold one.
void PrintComment(const std::uint8_t* bytes, std::size_t size) {
  // The search starts after the first two bytes; the size test keeps size - 2 from wrapping
  // around.
  const void* end = size > 2 ? std::memchr(bytes + 2, CommentEnd, size - 2) : nullptr;
  if (end == nullptr) return;
  for (const std::uint8_t* c = bytes + 2; c != end; ++c) DosConsoleChar(static_cast<char>(*c));
}

// The display mode from the system information; lines drawn twice for the
// aspect pair 02h 01h.
void SetScreenMode(CodecWorkArea& area, const PiHeader& header) {
  if (header.Aspect[0] == 0x02 && header.Aspect[1] == 0x01) area.LoadState |= LoadDoubled;
  SystemInformation(area.PlaneRows);
  if (area.PlaneRows[3] == 1) {
    GraphicsSetMode(640, 400);
  } else {
    GraphicsSetMode(1120, 750);
  }
  if (GraphicsQueryF8() == 0) GraphicsF901();
}

// Position, sizes and the store decision from the accepted header.
void TakeHeader(CodecWorkArea& area, const PiHeader& header, std::uint32_t storeParagraphs) {
  // A negative coordinate asks for the header's position, or 0 without one. ScreenLine was set
  // from the caller's y, so it has to follow when Y is replaced.
  if (area.X < 0) area.X = header.HasPosition ? header.PositionX : 0;
  if (area.Y < 0) {
    area.Y = header.HasPosition ? header.PositionY : 0;
    area.ScreenLine = static_cast<std::uint16_t>(area.Y);
  }
  area.Width = header.Width;
  area.Height = header.Height;
  // PixelBuffer holds two history lines, then the four being decoded, one byte per pixel: at width
  // 640 the area runs from 1280 to 3840.
  area.FourLines = static_cast<std::uint16_t>(4 * header.Width);
  area.AreaStart = static_cast<std::uint16_t>(2 * header.Width);
  area.AreaEnd = static_cast<std::uint16_t>(6 * header.Width);
  area.LinesLeft = header.Height;
  area.StoreWidth = static_cast<std::uint16_t>((area.X & 7) + header.Width);
  if (area.StoreWidth >= ScreenWidth || area.Height > ScreenHeight) {
    // Counted in paragraphs, one for each byte column of a four-line group: 1120 pixels by 750
    // lines need 140 * 188 = 26320. When they don't fit, LoadStored stays clear and the load goes
    // on without the store.
    std::uint32_t needed = (area.StoreWidth + 7u) / 8 * ((area.Height + 3u) / 4);
    if (needed <= storeParagraphs) area.LoadState |= LoadStored;
  }
  area.StoreNext = PiStoreBase;
  std::memcpy(area.Palette, header.Palette, sizeof area.Palette);
}

void SetUpColourLists(CodecWorkArea& area) {
  // List p starts with colour p and counts down modulo 16: list 2 begins 20h, 10h, 00h, F0h.
  // Colours are kept times 16 so that a pixel byte is itself the offset of its list.
  for (int p = 0; p < 16; ++p)
    for (int j = 0; j < 16; ++j) area.NameOrColourLists[p * 16 + j] = static_cast<std::uint8_t>(((p - j) & 15) * 16);
}

// Reads and takes the header from the first read; 0 or a result code.
std::int16_t ReadHeader(CodecWorkArea& area, PiBitReader& in, std::uint16_t done, std::uint32_t storeParagraphs) {
  PiHeader header;
  bool print = (area.LoadOptions & LoadPrintComment) != 0;
  std::int16_t result = print ? PiReadHeaderAfterComment(in.Start, done, header) : PiReadHeader(in.Start, done, header);
  // Any result but PiNotPi prints the comment, even when the header is then refused, and before
  // the screen mode changes.
  if (print && result != PiNotPi) PrintComment(in.Start, done);
  if (result != PiOk) return result;
  if (area.LoadOptions & LoadSetScreenMode) SetScreenMode(area, header);
  TakeHeader(area, header, storeParagraphs);
  // Must follow TakeHeader, which copies the palette sent here.
  if (area.LoadOptions & LoadSendPalette) SendPalette(area);
  in.Next = in.Start + header.StreamStart;
  return PiOk;
}

// Opens the file named in the Name field, reads the header and decodes.
std::int16_t OpenAndDecode(CodecWorkArea& area, std::uint32_t storeParagraphs, const PiOutput& output) {
  std::uint16_t handle = 0;
  std::string_view name(reinterpret_cast<const char*>(area.NameOrColourLists));
  std::uint16_t error = DosOpen(name, 0, handle);
  if (error != DosOk) return static_cast<std::int16_t>(error);
  area.FileHandle = handle;
  PiBitReader in;
  in.Start = reinterpret_cast<std::uint8_t*>(&area) + ReadBufferOffset;
  in.Size = area.ReadSize;
  in.Handle = handle;
  std::uint16_t done = 0;
  error = DosRead(handle, in.Start, in.Size, done);
  std::int16_t result = static_cast<std::int16_t>(error);
  if (error == DosOk) {
    // A short file leaves old bytes behind the data; zeroing them lets End stand at the full Size
    // and gives the zero bytes expected after the file's end.
    std::memset(in.Start + done, 0, in.Size - done);
    in.End = in.Start + in.Size;
    result = ReadHeader(area, in, done, storeParagraphs);
  }
  if (result == PiOk) {
    // Overwrites the file name, so it can only run once the file is open.
    SetUpColourLists(area);
    result = static_cast<std::int16_t>(PiDecodeStream(area, in, output));
  }
  DosClose(handle);
  return result;
}

bool ScreenOutput(CodecWorkArea& area, void*) { return OutputGroup(area); }

}  // namespace

std::uint32_t PiMappedBytes(std::uint16_t segment) {
  const MachineState& m = Machine();
  if (m.Memory == nullptr || segment < m.MemorySegment) return 0;
  std::uint32_t start = (segment - m.MemorySegment) * 16u;
  return start < m.MemorySize ? m.MemorySize - start : 0;
}

CodecWorkArea& CodecArea(std::uint16_t workSegment) {
  std::uint8_t* bytes = FarPointer(workSegment, 0, sizeof(CodecWorkArea));
  return bytes != nullptr ? *reinterpret_cast<CodecWorkArea*>(bytes) : NoArea();
}

CodecWorkArea& LastCodecArea() { return PiLastWorkSegment != 0 ? CodecArea(PiLastWorkSegment) : NoArea(); }

std::int16_t PiDecode(std::string_view name, std::uint16_t workSegment, std::uint16_t workParagraphs,
                      std::int16_t x, std::int16_t y, std::uint8_t brightness, std::uint8_t options,
                      const PiOutput& output) {
  // The name is kept zero-terminated: one with a zero byte of its own would
  // name another file, so it names none.
  if (name.find('\0') != std::string_view::npos) return DosFileNotFound;
  std::uint32_t paragraphs = PiMappedBytes(workSegment) / 16;
  if (workParagraphs < paragraphs) paragraphs = workParagraphs;
  // At most 64 KB, so ReadSize below fits 16 bits: 65536 - 8368 = 57168.
  std::uint32_t firstPart = (paragraphs < FirstPartParagraphs ? paragraphs : FirstPartParagraphs) * 16;
  // Too little room for ReadBuffer to hold any header.
  if (firstPart <= ReadBufferOffset) return PiHeaderTooLong;
  // Set only after the checks above, so a call they turn away leaves the previous load's area in
  // reach of PiSetBrightness.
  PiLastWorkSegment = workSegment;
  PiStoreBase = static_cast<std::uint16_t>(workSegment + FirstPartParagraphs);
  CodecWorkArea& area = *reinterpret_cast<CodecWorkArea*>(FarPointer(workSegment, 0, firstPart));
  std::size_t length = name.size() < 255 ? name.size() : 255;
  std::memcpy(area.NameOrColourLists, name.data(), length);
  area.NameOrColourLists[length] = 0;
  area.X = x;
  area.Y = y;
  area.ScreenLine = static_cast<std::uint16_t>(y);
  area.Brightness = brightness < MaxBrightness ? brightness : MaxBrightness;
  area.LoadOptions = options;
  area.LoadState = 0;
  area.ReadSize = static_cast<std::uint16_t>(firstPart - ReadBufferOffset);
  std::uint32_t storeParagraphs = paragraphs > FirstPartParagraphs ? paragraphs - FirstPartParagraphs : 0;
  return OpenAndDecode(area, storeParagraphs, output);
}

std::int16_t PiLoad(std::string_view name, std::uint16_t workSegment, std::uint16_t workParagraphs,
                    std::int16_t x, std::int16_t y, std::uint8_t brightness, std::uint8_t options) {
  return PiDecode(name, workSegment, workParagraphs, x, y, brightness, options, PiOutput{ScreenOutput, nullptr});
}

void PiSetBrightness(std::uint8_t percent) {
  if (PiLastWorkSegment == 0) return;
  CodecWorkArea& area = LastCodecArea();
  area.Brightness = percent < MaxBrightness ? percent : MaxBrightness;
  SendPalette(area);
}
