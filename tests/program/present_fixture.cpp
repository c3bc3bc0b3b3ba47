/*
 * Gives a presentation test a reset machine, a mapped work buffer and a temporary folder, and
 * removes the mapping and the folder afterwards. Expected screens come from formulas, not stored
 * images: MakePicture encodes Pattern into a file, the tested code loads and moves it, and
 * ViewShows computes Pattern again to compare it with the screen. Palettes are checked the same
 * way, HardwarePalette against Scaled. Input helpers only build actions, which change the machine
 * when the host runs them at their frame.
 */
#include "present_fixture.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/data_area.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "pi/pi_encoder.h"
#include "present/picture_show.h"

// Sixteen distinct colours each; every component a multiple of 10h, as the
// format keeps them.
const std::uint8_t PicturePalette[48] = {
    0x00, 0x00, 0x00, 0x10, 0x70, 0xC0, 0x20, 0xE0, 0x10, 0x30, 0x50, 0x60, 0x40, 0xC0, 0xB0, 0x50, 0x30, 0x00,
    0x60, 0xA0, 0x50, 0x70, 0x10, 0xA0, 0x80, 0x80, 0xF0, 0x90, 0xF0, 0x40, 0xA0, 0x60, 0x90, 0xB0, 0xD0, 0xE0,
    0xC0, 0x40, 0x30, 0xD0, 0xB0, 0x80, 0xE0, 0x20, 0xD0, 0xF0, 0xF0, 0xF0};
const std::uint8_t MenuTestPalette[48] = {
    0x10, 0x30, 0x70, 0x40, 0x80, 0x20, 0x70, 0xD0, 0xD0, 0xA0, 0x20, 0x80, 0xD0, 0x70, 0x30, 0x00, 0xC0, 0xE0,
    0x30, 0x10, 0x90, 0x60, 0x60, 0x40, 0x90, 0xB0, 0xF0, 0xC0, 0x00, 0xA0, 0xF0, 0x50, 0x50, 0x20, 0xA0, 0x00,
    0x50, 0xF0, 0xB0, 0x80, 0x40, 0x60, 0xB0, 0x90, 0x10, 0xE0, 0xE0, 0xC0};

// The x / 16 and y / 16 terms make a scroll by one step visible: Pattern(16, 0) is 19 & 15 = 3 and
// Pattern(0, 16) is 87 & 15 = 7, where x + y * 5 alone would give 0 for both, as at (0, 0).
int Pattern(int x, int y) { return (x + x / 16 * 3 + y * 5 + y / 16 * 7) & 15; }

namespace {

void PatternLine(std::uint16_t line, std::uint8_t* colours, void* context) {
  int width = *static_cast<int*>(context);
  for (int x = 0; x < width; ++x) colours[x] = static_cast<std::uint8_t>(Pattern(x, line));
}

}  // namespace

std::function<void()> HoldKey(std::uint8_t key) {
  return [key] { MachineSetKey(key, true); };
}
std::function<void()> ReleaseKey(std::uint8_t key) {
  return [key] { MachineSetKey(key, false); };
}
// Sets the state of both buttons at once, so 3 holds both and 0 lets go of both.
std::function<void()> SetButtons(std::uint8_t buttons) {
  return [buttons] { MachineSetButtons(buttons); };
}
std::function<void()> AddMotion(int dx, int dy) {
  return [dx, dy] { MachineAddMotion(dx, dy); };
}

void PresentTest::SetUp() {
  Host.FrameLimit = 50000;  // a test that waits longer has hung
  ResetDataArea();
  // Sized before ResetMachine, which maps the vector's storage; resizing it later would leave the
  // mapping on freed memory.
  Work.assign(static_cast<std::size_t>(WorkParagraphs) * 16, 0);
  ResetMachine();
  WorkBuffer = WorkBufferSegment;
  WorkBufferParagraphs = WorkParagraphs;
  char folder[] = "/tmp/pxaXXXXXX";  // short: the search path holds 20 bytes
  ASSERT_NE(mkdtemp(folder), nullptr);
  Dir = folder;
  SearchPath.Assign(Dir);
  Host.SetEnvironment({});
  FreshTextLayer();
}

void PresentTest::FreshTextLayer() {
  ConsoleReset();
  ConsoleWrite("\x1b[1v");  // text from here on goes to the text layer
}

void PresentTest::ResetMachine() {
  MachineReset(&Host);
  MapMemory(WorkBufferSegment, Work.data(), static_cast<std::uint32_t>(Work.size()));
}

void PresentTest::TearDown() {
  // Unmapped first, because the fixture's buffer is freed soon after this.
  MapMemory(0, nullptr, 0);
  std::error_code ignored;
  std::filesystem::remove_all(Dir, ignored);
}

void PresentTest::MakePicture(const std::string& name, int width, int height) {
  // The source points at this call's own width, so it must not be used after PiEncode returns.
  PiLineSource source{PatternLine, &width};
  std::string path = Dir + "/" + name + ".pi";
  ASSERT_EQ(PiEncode(path, WorkBuffer, WorkBufferParagraphs, 0, 0, static_cast<std::uint16_t>(width),
                     static_cast<std::uint16_t>(height), 0, PicturePalette, "test", source),
            0)
      << path;
}

void PresentTest::WriteFile(const std::string& name, const std::string& contents) {
  std::ofstream(Dir + "/" + name, std::ios::binary) << contents;
}

void PresentTest::FillPage(int page, const std::function<int(int, int)>& colour) {
  GraphicsPageMemory& memory = Machine().Pages[page];
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      int c = colour(x, y);
      int offset = y * BytesPerLine + x / 8;
      // Eight pixels share a byte, the leftmost in the top bit: x = 10 is bit 20h of byte 1. Bit n
      // of the colour goes to plane n, and clear bits are written too, so nothing of the old page
      // remains.
      std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      for (int plane = 0; plane < PlaneCount; ++plane) {
        if ((c >> plane) & 1) {
          memory.Planes[plane][offset] |= bit;
        } else {
          memory.Planes[plane][offset] &= static_cast<std::uint8_t>(~bit);
        }
      }
    }
  }
}

::testing::AssertionResult PresentTest::ViewShows(int column, int line, int width, int height) {
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      int px = column * 16 + x, py = line + y;
      int expected = px < width && py < height ? Pattern(px, py) : 0;
      int shown = ShownPixel(x, y);
      if (shown != expected) {
        return ::testing::AssertionFailure() << "screen (" << x << ", " << y << ") shows " << shown
                                             << ", picture point (" << px << ", " << py << ") is "
                                             << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

std::vector<int> PresentTest::HardwarePalette() {
  std::vector<int> values;
  for (int e = 0; e < 16; ++e) {
    for (int c = 0; c < 3; ++c) values.push_back(Machine().Palette[e][c]);
  }
  return values;
}

std::vector<int> PresentTest::Scaled(const std::uint8_t palette[48], int level) {
  std::vector<int> values;
  // Multiplied before the division, which truncates: F0h at level 15 is 3600 / 31 = 116, or 74h.
  for (int i = 0; i < 48; ++i) values.push_back(palette[i] * level / 31);
  return values;
}

std::string PresentTest::RowText(int row) {
  std::string text;
  std::size_t used = 0;
  for (int column = 0; column < TextColumns; ++column) {
    char32_t code = Console().Cells[row - 1][column].Code;
    text += code == 0 ? ' ' : static_cast<char>(code);
    // Remembers the length up to the last cell that is not blank; spaces inside the text stay,
    // those after it are cut.
    if (code != 0 && code != U' ') used = text.size();
  }
  text.resize(used);
  return text;
}

int MenuPattern(int x, int y) { return (x / 8 + y / 5 * 3) & 15; }

void PresentTest::ShowMenuOnPageZero() {
  GraphicsPage = 0;
  SelectDisplayPage(0);
  SelectDrawPage(0);
  FillPage(0, MenuPattern);
  std::memcpy(MenuPalette, MenuTestPalette, 48);
  SetCurrentPalette(MenuPalette);
  // Comes last, since it is the level that sends the current palette to the hardware.
  SetPaletteLevel(31);
}
