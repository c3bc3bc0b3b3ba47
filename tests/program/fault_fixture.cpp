#include "fault_fixture.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

#include "machine/machine.h"
#include "machine/shown_colour.h"

namespace faulttest {

namespace {

// The sample point of a cell: its middle.
int SampleX(int cell) { return (cell % 5) * 128 + 64; }
// The cells start 80 rows down, below the bar. Cell 7 is in column 2 of the second row: x = 2 *
// 128 + 64 = 320, y = (1 + 1) * 80 + 40 = 200.
int SampleY(int cell) { return (cell / 5 + 1) * 80 + 40; }

}  // namespace

std::string FaultTest::PictureBytes(const menutest::TestPicture& picture) {
  // A finished ProgramRun detaches the machine from every host; the encoder
  // writes through the fixture's.
  Host* previous = Machine().TheHost;
  Machine().TheHost = &TheHost;
  // EXPECT lets a failed save go on to the next line, which puts the previous host back.
  EXPECT_EQ(menutest::SavePicture("scratch.pi", picture), 0);
  Machine().TheHost = previous;
  return menutest::ReadHostFile("scratch.pi");
}

std::string FaultTest::SolidBytes(int colour) {
  return PictureBytes(menutest::MakePicture(640, 400, [colour](int, int) { return colour; }));
}

void FaultTest::MakeCollection(ProgramRun& run, int items, const std::string& pictureFolder) {
  std::string list = "#\r\n";
  std::string prefix = pictureFolder.empty() ? "" : pictureFolder + "/";
  for (int k = 0; k < items; ++k) {
    std::string name = std::string("item") + (k < 10 ? "0" : "") + std::to_string(k);
    list += name + "\tTitle " + std::to_string(k) + "\r\n";
    // The list holds the bare name, so pictures in a subfolder are found only through the search
    // path.
    WriteCollectionFile(run, prefix + name + ".pi", SolidBytes(ItemColour(k)));
  }
  WriteCollectionFile(run, "cats.lst", list);
  WriteCollectionFile(run, "menu.pi", PictureBytes(menutest::MenuBackground()));
}

int CellColour(const std::string& snapshot, int cell) {
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  if (!ReadSnapshot(snapshot, rgb, width, height) || width != 640 || height != 400) return -1;
  const std::uint8_t* pixel = rgb.data() + (static_cast<std::size_t>(SampleY(cell)) * width + SampleX(cell)) * 3;
  std::uint8_t palette[48];
  menutest::SetBasicPalette(palette);
  for (int entry = 0; entry < 8; ++entry) {
    const std::uint8_t* colour = palette + 3 * entry;
    if (pixel[0] == ShownComponent(colour[0]) && pixel[1] == ShownComponent(colour[1]) &&
        pixel[2] == ShownComponent(colour[2]))
      return entry;
  }
  return -1;
}

int BackgroundAtCell(int cell) { return menutest::BackgroundColour(SampleX(cell), SampleY(cell)); }

bool SetPermissionOverride(bool on) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  constexpr std::uint32_t Override = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;
  if (on) {
    // Only the effective set changes. The permitted set keeps both bits, so a later call can raise
    // them again; a process without them gets nothing new here, and the call can still succeed.
    data[0].effective |= data[0].permitted & Override;
  } else {
    data[0].effective &= ~Override;
  }
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace faulttest
