// The emulated machine: the firmware calls and hardware of a 640x400,
// sixteen-colour, two-page planar graphics machine, as plain functions over
// one machine state. Knows nothing of SDL, host files or the terminal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/host.h"

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 400;
inline constexpr int BytesPerLine = 80;
inline constexpr int PlaneBytes = BytesPerLine * ScreenHeight;  // 32,000
inline constexpr int PlaneCount = 4;
inline constexpr std::size_t SystemInfoBlockSize = 16;
inline constexpr std::uint8_t SoftScrollSystemByte = 0x51;  // byte 0 that selects SoftScroll
inline constexpr std::uint8_t DefaultSystemByte = 0x40;     // byte 0 of an ordinary machine

struct GraphicsPageMemory {
  std::uint8_t Planes[PlaneCount][PlaneBytes];
  int ViewLines = 0;   // hardware scroll offset of this page, 0..399
  int ViewPixels = 0;  // 0..639
};

struct MachineState {
  Host* TheHost = nullptr;

  // Conventional memory lent to far addresses (segment:offset).
  std::uint16_t MemorySegment = 0;
  std::uint8_t* Memory = nullptr;
  std::uint32_t MemorySize = 0;

  // Graphics.
  GraphicsPageMemory Pages[2];
  int DrawPage = 0;
  int DisplayPage = 0;
  std::uint8_t PlaneRegister = 0x0F;
  std::uint8_t Palette[16][3] = {};  // 8-bit red, green, blue
  bool GraphicsStarted = false;
  int ModeWidth = 640, ModeHeight = 400;

  // Pointer.
  bool MouseStarted = false;
  bool PointerShown = false;
  int PointerX = 0, PointerY = 0;
  std::uint8_t PointerButtons = 0;  // bit 0 left, bit 1 right
  int MotionX = 0, MotionY = 0;     // counts since the last motion read

  // Keyboard.
  std::uint16_t KeyboardMode = 0;
  std::uint8_t KeyMatrix[16] = {};
  std::uint8_t KeyBuffer[64] = {};
  int KeyBufferHead = 0, KeyBufferCount = 0;

  // System information byte 0.
  std::uint8_t SystemByte = DefaultSystemByte;

  // Retrace clock: the number of retraces that have begun.
  std::uint64_t RetracesBegun = 0;
};

// The one machine. Inline, because the pixel operations of the menu pages
// reach it a few hundred thousand times per page.
inline MachineState TheMachineState;
inline MachineState& Machine() { return TheMachineState; }
// Clears the whole machine (both pages black, palette black, no input) and
// attaches the host.
void MachineReset(Host* host, std::uint8_t systemByte = DefaultSystemByte);

// Far memory: the program registers its memory once; requests then carry
// segment:offset addresses. Returns nullptr when the range lies outside.
void MapMemory(std::uint16_t segment, std::uint8_t* bytes, std::uint32_t size);
// Paragraph address at which programs map their work buffer, and the most
// paragraphs that fit above it in the 1 MB address space.
inline constexpr unsigned WorkBufferSegment = 0x0100;
inline constexpr unsigned MaxWorkParagraphs = 0x10000 - WorkBufferSegment;
std::uint8_t* FarPointer(std::uint16_t segment, std::uint16_t offset, std::uint32_t length);

// Keyboard.
void KeyboardSetMode(std::uint16_t mode);               // AH=02h
bool KeyboardTakeKey(std::uint8_t& code);               // AX=0901h: false when none pending
void KeyboardReadMatrix(std::uint8_t matrix[16]);       // AH=0Ah

// Graphics.
void GraphicsStart();                                   // 80h
void GraphicsSetMode(std::uint16_t width, std::uint16_t height);  // 81h
void GraphicsSetPaletteEntry(const std::uint8_t request[8]);      // 83h
void GraphicsClearDrawPage();                           // 84h
void GraphicsGetBlock(const std::uint8_t request[14]);  // 8503h
void GraphicsPutBlock(const std::uint8_t request[14]);  // 8603h
inline void GraphicsSelectDrawPage(std::uint8_t page) {  // 89h
  if (page <= 1) Machine().DrawPage = page;
}
void GraphicsSelectDisplayPage(std::uint8_t page);      // 8Ah
std::uint16_t GraphicsPutToken();                       // 8Bh
std::uint8_t GraphicsQueryF8();                         // F8h
void GraphicsF901();                                    // F901h
void GraphicsScroll(std::int16_t lines, std::int16_t pixels);     // FBh, CX and DX

// Mouse.
void MouseStart();                                      // 00h
void MouseEnd();                                        // 01h
void MouseShowPointer(bool show);                       // 0200h / 0201h
void MouseRead(std::uint8_t& buttons, std::int16_t& x, std::int16_t& y);  // 03h
void MouseSetPosition(std::int16_t x, std::int16_t y);  // 04h
void MouseMotion(std::int16_t& dx, std::int16_t& dy);   // 0Ah

// System information, INT AFh AH=05h.
void SystemInformation(std::uint8_t block[SystemInfoBlockSize]);

// Screen memory at C000h through the plane register (C000:FF81h). Reads
// return the read plane of the drawing page; writes go to every enabled plane.
// Like the block transfers, direct access addresses the page as shown
// through its view offset, so that pixels, highlights and thumbnails stay
// where the decoded pictures are after a hardware scroll of that page.
inline void ScreenSetPlaneRegister(std::uint8_t value) { Machine().PlaneRegister = value; }
// The byte of the page's memory that screen byte `offset` shows. The view
// moves in whole bytes horizontally (the scroll steps by 16 pixels).
inline int ShownByte(const GraphicsPageMemory& page, int offset) {
  if (page.ViewLines == 0 && page.ViewPixels == 0) return offset;
  int line = (offset / BytesPerLine + page.ViewLines) % ScreenHeight;
  int column = (offset % BytesPerLine + page.ViewPixels / 8) % BytesPerLine;
  return line * BytesPerLine + column;
}
inline std::uint8_t ScreenReadByte(std::uint16_t offset) {
  if (offset >= PlaneBytes) return 0;
  const GraphicsPageMemory& page = Machine().Pages[Machine().DrawPage];
  return page.Planes[(Machine().PlaneRegister >> 6) & 3][ShownByte(page, offset)];
}
inline void ScreenWriteByte(std::uint16_t offset, std::uint8_t value) {
  if (offset >= PlaneBytes) return;
  GraphicsPageMemory& page = Machine().Pages[Machine().DrawPage];
  int at = ShownByte(page, offset);
  for (int plane = 0; plane < PlaneCount; ++plane)
    if ((Machine().PlaneRegister >> plane) & 1) page.Planes[plane][at] = value;
}
std::uint16_t ScreenReadWord(std::uint16_t offset);
void ScreenWriteWord(std::uint16_t offset, std::uint16_t value);

// Vertical retrace status port FDA0h: bit 0 is 1 during the retrace.
std::uint8_t ReadRetraceStatus();

// Host side: input delivered into the machine by the hosts.
void MachineMovePointer(int x, int y);       // absolute; motion counts grow by the difference
void MachineAddMotion(int dx, int dy);       // relative motion only
void MachineSetButtons(std::uint8_t buttons);
void MachineSetKey(int keyNumber, bool down);
void MachinePushKeyCode(std::uint8_t code);

// Colour index of page pixel (x, y) as stored (no view offset).
int PagePixel(int page, int x, int y);
// Colour index of what the displayed page shows at screen (x, y).
int ShownPixel(int x, int y);
