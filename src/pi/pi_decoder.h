// The Pi decoder: reads a Pi file through DOS and decodes it four lines at a
// time into a picture output. Owns no memory: its work area lies over the
// work buffer the caller lends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#pragma pack(push, 1)
struct CodecWorkArea {
  std::uint8_t NameOrColourLists[256];  // the file name, then the 16 colour lists
  std::uint8_t Palette[48];
  std::int16_t X;
  std::int16_t Y;
  std::uint16_t Width;
  std::uint16_t Height;
  std::uint8_t Brightness;
  std::uint8_t LoadOptions;
  std::uint8_t LoadState;
  std::uint16_t FourLines;
  std::uint16_t ScreenLine;
  std::uint16_t FileHandle;
  std::uint16_t AreaStart;
  std::uint16_t AreaEnd;
  std::uint16_t ReadSize;
  std::uint16_t LinesLeft;
  std::uint16_t StoreWidth;
  std::uint16_t StoreNext;
  std::uint8_t PaletteRequest[8];
  std::uint8_t PutRequest[14];
  std::uint8_t PlaneRows[320];
  std::uint8_t PixelBuffer[7680];
};
#pragma pack(pop)

inline constexpr std::size_t ReadBufferOffset = 8368;
inline constexpr std::uint16_t StoreOffsetParagraphs = 4096;  // the OffscreenStore starts 64 KB in
// The most bytes the first read takes (a work buffer of 64 KB or more):
// every header the decoder accepts lies within them.
inline constexpr std::size_t PiLargestFirstRead = 65536 - ReadBufferOffset;

enum LoadOption : std::uint8_t {
  LoadSendPalette = 0x01,
  LoadPrintComment = 0x04,
  LoadSetScreenMode = 0x08,
};
enum LoadStateBit : std::uint8_t {
  LoadWrapped = 0x01,
  LoadStored = 0x02,
  LoadDoubled = 0x04,
};

// The work area of the work buffer at that segment.
CodecWorkArea& CodecArea(std::uint16_t workSegment);
// The work area of the last load.
CodecWorkArea& LastCodecArea();

// Where the decoder's completed four-line groups go. TakeGroup returns true
// when the picture is complete (LinesLeft reached 0). The four lines lie at
// PixelBuffer + AreaStart, Width bytes each, one byte per pixel holding the
// colour x 16; TakeGroup counts LinesLeft down, and the decoder keeps the
// history lines itself. When BytesUsed is set, the decoder stores there,
// before each group is handed over, the file bytes it has used to decode the
// picture so far (PiBytesUsed): an output fed a file's first bytes can tell
// which groups those bytes decide.
struct PiOutput {
  bool (*TakeGroup)(CodecWorkArea& area, void* context);
  void* Context;
  std::uint64_t* BytesUsed = nullptr;
};

// Decodes name into output (the one decode core).
std::int16_t PiDecode(std::string_view name, std::uint16_t workSegment, std::uint16_t workParagraphs,
                      std::int16_t x, std::int16_t y, std::uint8_t brightness, std::uint8_t options,
                      const PiOutput& output);
// Decodes name onto the drawing page (and the OffscreenStore).
std::int16_t PiLoad(std::string_view name, std::uint16_t workSegment, std::uint16_t workParagraphs,
                    std::int16_t x, std::int16_t y, std::uint8_t brightness, std::uint8_t options);
// Sends the last loaded palette again at percent brightness.
void PiSetBrightness(std::uint8_t percent);
