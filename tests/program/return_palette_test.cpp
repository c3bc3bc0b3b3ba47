// Fades that start from what the screen shows: the first item opened after
// a page was composed fades out of the menu's own colours, not the last
// thumbnail's; and a picture dimmed under its document fades down from its
// half level without flashing up to full brightness first.
#include <string>
#include <vector>

#include "base/data_area.h"
#include "machine/machine.h"
#include "menu/index_picture.h"
#include "menu_fixture.h"
#include "present/open_item.h"

using namespace menutest;

namespace {

constexpr const char* LongWait = "wait 1000000\n";

std::vector<int> Hardware() {
  std::vector<int> palette;
  for (const auto& entry : Machine().Palette) palette.insert(palette.end(), entry, entry + 3);
  return palette;
}

std::vector<int> Scaled(const std::uint8_t palette[48], int level) {
  std::vector<int> scaled;
  for (int i = 0; i < 48; ++i) scaled.push_back(palette[i] * level / 31);
  return scaled;
}

class ReturnPaletteTest : public MenuTest {
 protected:
  // A solid picture of colour 3 whose every palette entry is one colour.
  void SaveItem(int index, int red, int green, int blue, std::uint8_t palette[48]) {
    TestPicture picture = MakePicture(640, 400, [](int, int) { return 3; });
    for (int entry = 0; entry < 16; ++entry) SetPaletteEntry(picture.Palette, entry, red, green, blue);
    std::copy(picture.Palette, picture.Palette + 48, palette);
    ASSERT_EQ(SavePicture(std::string(ItemNames[index].View()) + ".pi", picture), 0);
  }
  // Opens an item under the script; the hardware palettes it showed, each
  // change once, starting with the one before.
  std::vector<std::vector<int>> PalettesWhileOpening(const char* item, const std::string& script) {
    std::vector<std::vector<int>> seen{Hardware()};
    TheHost.OnPortRead = [&seen] {
      if (Hardware() != seen.back()) seen.push_back(Hardware());
    };
    EXPECT_EQ(Run(script, [item] { OpenItem(item); }), -1);
    TheHost.OnPortRead = nullptr;
    return seen;
  }
  std::uint8_t First[48] = {}, Second[48] = {};
};

TEST_F(ReturnPaletteTest, AnItemOpenedRightAfterComposingFadesOutOfTheMenusColours) {
  SaveBackground();
  MakeCatalogue(2);
  SaveItem(FirstMenuItem, 0xF0, 0x80, 0x20, First);
  SaveItem(FirstMenuItem + 1, 0x20, 0x80, 0xF0, Second);  // the last thumbnail's palette
  GraphicsPage = 0;                                         // composed in place, as a page turn does
  ASSERT_EQ(Run(LongWait, RedrawMenuPage), -1);
  ASSERT_EQ(Hardware(), Scaled(MenuPalette, 31));

  auto seen = PalettesWhileOpening("item00", "wait 100\npress space\nwait 200\n");
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[1], Scaled(MenuPalette, 30)) << "the first step down is the menu's";
  for (const auto& palette : seen) EXPECT_NE(palette, Scaled(Second, 31)) << "the last thumbnail's colours";
}

TEST_F(ReturnPaletteTest, APictureUnderItsDocumentFadesDownFromItsDimmedLevel) {
  SaveBackground();
  MakeCatalogue(1);
  SaveItem(FirstMenuItem, 0xF0, 0x80, 0x20, First);
  WriteHostFile("item00.doc", "line 000\r\n");
  GraphicsPage = 1;
  ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);

  // Space ends the panning, then (let go and pressed again) the document.
  auto seen = PalettesWhileOpening("item00", "wait 100\npress space\nwait 20\npress space\nwait 200\n");
  // The dimming is the first level 15 after the fade-in has reached full.
  auto at = [&seen](std::size_t from, const std::vector<int>& palette) {
    while (from < seen.size() && seen[from] != palette) ++from;
    return from;
  };
  std::size_t dimmed = at(at(0, Scaled(First, 31)), Scaled(First, 15));
  ASSERT_LT(dimmed + 1, seen.size()) << "the document never dimmed the picture";
  EXPECT_EQ(seen[dimmed + 1], Scaled(First, 14));
  for (std::size_t i = dimmed; i < seen.size(); ++i) EXPECT_NE(seen[i], Scaled(First, 31)) << "step " << i;
}

}  // namespace
