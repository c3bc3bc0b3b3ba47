// The menu page composed after a large picture scrolled the page its items
// are decoded on: the hardware scroll and the software scroll must give the
// same thumbnails, on the screen and in the cached page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tool/tool_host.h"
#include "pi/pi_encoder.h"
#include "support/program_run.h"

namespace {

struct Picture {
  int Width, Height, Seed;
};

void ReadPatternLine(std::uint16_t line, std::uint8_t* colours, void* context) {
  const Picture& picture = *static_cast<const Picture*>(context);
  for (int x = 0; x < picture.Width; ++x) colours[x] = static_cast<std::uint8_t>(((x / 40) + (line / 25) + picture.Seed) & 15);
}

// The picture is taken by value and the line source points at that copy, which lives until
// PiEncode returns. The ASSERT leaves just this helper, so the caller goes on after a failed save.
void WritePicture(const ProgramRun& run, const std::string& name, Picture picture) {
  static const std::uint8_t Palette[48] = {0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0xF0, 0x00, 0x00, 0xF0, 0x00, 0xF0,
                                           0x00, 0xF0, 0x00, 0x00, 0xF0, 0xF0, 0xF0, 0xF0, 0x00, 0xF0, 0xF0, 0xF0,
                                           0x70, 0x70, 0x70, 0x00, 0x00, 0x70, 0x70, 0x00, 0x00, 0x70, 0x00, 0x70,
                                           0x00, 0x70, 0x00, 0x00, 0x70, 0x70, 0x70, 0x70, 0x00, 0x30, 0x30, 0x30};
  std::uint16_t segment = StartToolMachine();
  PiLineSource source{ReadPatternLine, &picture};
  ASSERT_EQ(PiEncode(DosPathOf(run.Folder + "/" + name), segment, 40000, 0, 0, static_cast<std::uint16_t>(picture.Width),
                     static_cast<std::uint16_t>(picture.Height), 0, Palette, "", source),
            0);
}

struct MenuResult {
  std::vector<std::uint8_t> Screen;
  std::string CachedPage;
};

MenuResult ComposeAfterLargeOpening(bool softScroll) {
  ProgramRun run;
  run.SoftScroll = softScroll;
  WritePicture(run, "big.pi", {1120, 750, 0});
  WritePicture(run, "menu.pi", {640, 400, 3});
  // The seeds 5, 10 and 15 give the items different corner colours, so thumbnails put in each
  // other's cells would change the page.
  for (int i = 1; i <= 3; ++i) WritePicture(run, "item" + std::to_string(i) + ".pi", {640, 400, 5 * i});
  WriteCollectionFile(run, "cats.lst", "big\r\n#\r\nitem1\tOne\r\nitem2\tTwo\r\nitem3\tThree\r\n");
  // At (600, 300) the pointer rests on the cell in column 4 of row 3, past the three items, so the
  // highlight falls on no thumbnail.
  run.Script = "wait 600\nmove 600 300\nwait 2\nsnap menu.png\ntype pf5\nwait 20\n";
  MenuResult result;
  EXPECT_EQ(RunProgram(run, "cats.lst"), 0);
  int width = 0, height = 0;
  if (!run.Snapshots.empty()) {
    EXPECT_TRUE(ReadSnapshot(run.Snapshots[0], result.Screen, width, height));
  }
  result.CachedPage = ReadCollectionFile(run, "cats.lst0.pi");
  return result;
}

TEST(IndexAfterScroll, HardwareAndSoftwareScrollComposeTheSamePage) {
  MenuResult hardware = ComposeAfterLargeOpening(false);
  MenuResult software = ComposeAfterLargeOpening(true);
  // Two empty results would compare equal, so one side must hold data; the comparisons below then
  // demand the same of the other.
  ASSERT_FALSE(software.Screen.empty());
  ASSERT_FALSE(software.CachedPage.empty());
  EXPECT_TRUE(hardware.Screen == software.Screen) << "the menu on the screen differs";
  EXPECT_TRUE(hardware.CachedPage == software.CachedPage) << "the cached page differs";
}

}  // namespace
