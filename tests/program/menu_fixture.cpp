/*
 * Builds the surroundings the menu tests run in and reads back what they produced. Before a test,
 * SetUp moves into a new temporary folder, resets the machine, maps a work buffer and repeats the
 * start-up calls; TearDown undoes this and deletes the folder. Test pictures are made in memory
 * and pass through the encoder by way of a line callback, using the work buffer set in the shared
 * data area, so they can be saved only after SetUp. Run drives program code under a script and
 * turns the exception that ends the program into a return value.
 */
#include "menu_fixture.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/data_area.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "pi/pi_encoder.h"

namespace menutest {

namespace {

// A paragraph is 16 bytes, so this is 640,000 bytes. SetUp uses the one constant for both the
// memory and WorkBufferParagraphs, which must agree.
constexpr unsigned TestWorkParagraphs = 40000;

void ReadPictureLine(std::uint16_t line, std::uint8_t* colours, void* context) {
  const auto& picture = *static_cast<const TestPicture*>(context);
  std::memcpy(colours, picture.Pixels.data() + static_cast<std::size_t>(line) * picture.Width,
              static_cast<std::size_t>(picture.Width));
}

std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

void SetPaletteEntry(std::uint8_t palette[48], int entry, int red, int green, int blue) {
  palette[entry * 3] = static_cast<std::uint8_t>(red);
  palette[entry * 3 + 1] = static_cast<std::uint8_t>(green);
  palette[entry * 3 + 2] = static_cast<std::uint8_t>(blue);
}

// Entry 6 (110b) has red and green, so it is F0h, F0h, 0, a yellow. Entry 13 is (13 - 8) * 20h =
// A0h in all three components, which is what colour 5 turns into once plane 3 is set over it.
void SetBasicPalette(std::uint8_t palette[48]) {
  for (int entry = 0; entry < 8; ++entry) {
    SetPaletteEntry(palette, entry, entry & 2 ? 0xF0 : 0, entry & 4 ? 0xF0 : 0, entry & 1 ? 0xF0 : 0);
  }
  for (int entry = 8; entry < 16; ++entry) {
    int grey = (entry - 8) * 0x20;
    SetPaletteEntry(palette, entry, grey, grey, grey);
  }
}

TestPicture MakePicture(int width, int height, const std::function<int(int, int)>& colourAt) {
  TestPicture picture;
  picture.Width = width;
  picture.Height = height;
  picture.Pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.Pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(colourAt(x, y));
    }
  }
  SetBasicPalette(picture.Palette);
  return picture;
}

std::int16_t SavePicture(std::string_view dosPath, const TestPicture& picture, std::string_view comment) {
  // The cast is needed because the context is a plain void pointer; ReadPictureLine turns it back
  // to const and just reads.
  PiLineSource source{ReadPictureLine, const_cast<TestPicture*>(&picture)};
  return PiEncode(dosPath, WorkBuffer, WorkBufferParagraphs, 0, 0, static_cast<std::uint16_t>(picture.Width),
                  static_cast<std::uint16_t>(picture.Height), 0, picture.Palette, comment, source);
}

// A bit is set or cleared in every plane, so the old contents of the page do not matter. The
// planes are written directly and the page selected for drawing stays as it was.
void FillPage(int page, const std::function<int(int, int)>& colourAt) {
  GraphicsPageMemory& memory = Machine().Pages[page];
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      int colour = colourAt(x, y);
      int offset = y * BytesPerLine + x / 8;
      auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
      for (int plane = 0; plane < PlaneCount; ++plane) {
        if (colour & (1 << plane)) {
          memory.Planes[plane][offset] |= mask;
        } else {
          memory.Planes[plane][offset] &= static_cast<std::uint8_t>(~mask);
        }
      }
    }
  }
}

std::string LabelShown() {
  std::u32string text;
  for (int column = 4; column < TextColumns; ++column) {
    const TextCell& cell = Console().Cells[3][column];
    // Blanks are dropped, so the title "Title 07" is returned as "Title07" and expected labels
    // must be written that way.
    if (cell.Half == 2 || cell.Code == 0 || cell.Code == U' ') continue;
    text += cell.Code;
  }
  std::string utf8;
  for (char32_t c : text) {
    // One to three bytes are written, enough for codes up to FFFFh. For example 7D42h becomes E7h,
    // B5h, 82h.
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool HostFileExists(const std::string& path) { return std::filesystem::exists(path); }

void WriteHostFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TestPicture MenuBackground() { return MakePicture(640, 400, BackgroundColour); }

void MenuTest::SetUp() {
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
  char pattern[] = "/tmp/pxavu-menu-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  Folder = pattern;
  oldDirectory_ = std::filesystem::current_path().string();
  std::filesystem::current_path(Folder);

  ResetDataArea();
  ConsoleReset();
  MachineReset(&TheHost);
  TheHost.Stdout.clear();
  Memory.assign(static_cast<std::size_t>(TestWorkParagraphs) * 16, 0);
  // The mapping is given the vector's own storage, so Memory must not be resized or reassigned
  // before TearDown replaces the mapping.
  MapMemory(WorkBufferSegment, Memory.data(), static_cast<std::uint32_t>(Memory.size()));
  WorkBuffer = WorkBufferSegment;
  WorkBufferParagraphs = TestWorkParagraphs;
  ListPath.Assign("cats.lst");

  // The machine as start-up prepares it; none of these calls waits.
  MouseStart();
  // This puts the text layer on, so labels land in the console cells that LabelShown reads; with
  // it off, sequences go to standard output.
  ConsoleWrite("\x1b[1v");
  KeyboardSetMode(0x4300);
  GraphicsStart();
}

void MenuTest::TearDown() {
  DosCloseAll();
  MachineReset(nullptr);
  MapMemory(0, nullptr, 0);
  // The process leaves the folder before it is deleted.
  std::filesystem::current_path(oldDirectory_);
  std::error_code ignored;
  // A test may have taken away rights on the folder, which would stop the removal. Errors go to a
  // variable so that clean-up does not throw.
  std::filesystem::permissions(Folder, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(Folder, ignored);
}

// A script that fails to load is reported, but body still runs.
int MenuTest::Run(std::string_view script, const std::function<void()>& body) {
  std::string error;
  EXPECT_TRUE(TheHost.LoadScript(script, error)) << error;
  try {
    body();
  } catch (const ProgramExit& exit) {
    return exit.Code;
  }
  return -1;
}

// One index runs through the three groups. With 3 items, 1 handler and 2 openings, the handler is
// entry 0, the openings 1 and 2, FirstMenuItem is 3 and LastItem 5. With no items LastItem ends up
// one below FirstMenuItem.
void MenuTest::MakeCatalogue(int items, int handlers, int openings) {
  int index = 0;
  for (int i = 0; i < handlers; ++i, ++index) {
    ItemNames[index].Assign(".h" + std::to_string(i));
    ItemTitles[index].Assign("handler");
  }
  HandlerCount = static_cast<std::int16_t>(handlers);
  for (int i = 0; i < openings; ++i, ++index) ItemNames[index].Assign("open" + TwoDigits(i));
  FirstMenuItem = static_cast<std::int16_t>(index);
  for (int i = 0; i < items; ++i, ++index) {
    ItemNames[index].Assign("item" + TwoDigits(i));
    ItemTitles[index].Assign("Title " + TwoDigits(i));
  }
  LastItem = static_cast<std::int16_t>(index - 1);
}

// The file name comes from the entry's name, so the entry must be filled in first.
void MenuTest::SaveSolidItem(int index, int colour) {
  TestPicture picture = MakePicture(640, 400, [colour](int, int) { return colour; });
  ASSERT_EQ(SavePicture(std::string(ItemNames[index].View()) + ".pi", picture), 0);
}

void MenuTest::SaveBackground() { ASSERT_EQ(SavePicture("menu.pi", MenuBackground()), 0); }

}  // namespace menutest
