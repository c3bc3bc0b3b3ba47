// Menu pages: composed on first need, saved beside the list file, loaded
// from that file on later visits.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "base/data_area.h"
#include "machine/machine.h"
#include "menu/index_picture.h"
#include "menu_fixture.h"
#include "pi/pi_decoder.h"
#include "pi/pi_format.h"
#include "present/picture_show.h"

using namespace menutest;

namespace {

using IndexPageTest = MenuTest;

constexpr const char* LongWait = "wait 1000000\n";

// The first pixel of region (x, y, w, h) of the page that differs from
// expected(x, y), as "x,y: got, want"; empty when all agree.
std::string FirstDifference(int page, int left, int top, int width, int height,
                            const std::function<int(int, int)>& expected) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      int got = PagePixel(page, x, y), want = expected(x, y);
      if (got != want) {
        return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got) + ", want " +
               std::to_string(want);
      }
    }
  }
  return "";
}

int CellX(int cell) { return (cell % 5) * 128; }
int CellY(int cell) { return (cell / 5 + 1) * 80; }
std::string CellDifference(int page, int cell, const std::function<int(int, int)>& expected) {
  return FirstDifference(page, CellX(cell), CellY(cell), 128, 80, expected);
}
auto Solid(int colour) {
  return [colour](int, int) { return colour; };
}

// Item k of the test collections is a solid picture of colour 1 + k mod 7;
// its thumbnail in the basic palette is that colour everywhere.
int ItemColour(int item) { return 1 + item % 7; }

void ExpectIndexFile(const std::string& path, const std::uint8_t palette[48]) {
  std::string bytes = ReadHostFile(path);
  ASSERT_GT(bytes.size(), 75u) << path;
  EXPECT_EQ(bytes.substr(0, 12), std::string("PiPXA INDEX\x1a"));
  PiHeader header;
  ASSERT_EQ(PiReadHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header), PiOk);
  EXPECT_EQ(header.StreamStart, 75u);
  EXPECT_EQ(header.Width, 640);
  EXPECT_EQ(header.Height, 400);
  EXPECT_EQ(std::memcmp(header.Palette, palette, 48), 0);
}

class IndexCollectionTest : public MenuTest {
 protected:
  // A collection of 23 menu items, each with a picture, after two opening
  // pictures; page 0 composed and shown.
  void SetUp() override {
    MenuTest::SetUp();
    SaveBackground();
    MakeCatalogue(23, 0, 2);
    for (int k = 0; k < 23; ++k) SaveSolidItem(FirstMenuItem + k, ItemColour(k));
    SetBasicPalette(basic_);
  }
  std::uint8_t basic_[48] = {};
};

TEST_F(IndexCollectionTest, ComposesPageZeroOnFirstNeedAndSavesIt) {
  ASSERT_FALSE(HostFileExists("cats.lst0.pi"));
  ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);

  ExpectIndexFile("cats.lst0.pi", basic_);
  EXPECT_EQ(LoadResult, 0);
  EXPECT_EQ(GraphicsPage, 0);
  EXPECT_EQ(Machine().DisplayPage, 0);
  EXPECT_EQ(Machine().DrawPage, 0);
  EXPECT_EQ(CursorCol, -1);
  EXPECT_EQ(CursorRow, 0);
  EXPECT_EQ(std::memcmp(MenuPalette, basic_, 48), 0);
  EXPECT_EQ(std::memcmp(CurrentPalette, basic_, 48), 0);
  EXPECT_EQ(std::memcmp(Machine().Palette, basic_, 48), 0);  // faded in to full level

  EXPECT_EQ(FirstDifference(0, 0, 0, 640, 80, BackgroundColour), "");
  for (int cell = 0; cell < 20; ++cell) {
    EXPECT_EQ(CellDifference(0, cell, Solid(ItemColour(cell))), "") << "cell " << cell;
  }
  // The file holds exactly the page shown.
  SelectDrawPage(1);
  ASSERT_EQ(PiLoad("cats.lst0.pi", WorkBuffer, WorkBufferParagraphs, 0, 0, 100, 0), 0);
  EXPECT_EQ(FirstDifference(1, 0, 0, 640, 400, [](int x, int y) { return PagePixel(0, x, y); }), "");
}

TEST_F(IndexCollectionTest, SecondPageShowsTheRestAndKeepsTheBackgroundInEmptyCells) {
  ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);
  ASSERT_EQ(Run(LongWait, [] { SetPaletteLevel(10); }), -1);
  MenuPage = 1;
  ASSERT_EQ(Run(LongWait, RedrawMenuPage), -1);

  ExpectIndexFile("cats.lst1.pi", basic_);
  // Composing sets the background's palette at full level at once.
  EXPECT_EQ(std::memcmp(Machine().Palette, basic_, 48), 0);
  EXPECT_EQ(GraphicsPage, 0);  // drawn in place, on the page shown
  EXPECT_EQ(Machine().DisplayPage, 0);
  EXPECT_EQ(CursorCol, -1);
  EXPECT_EQ(CursorRow, 0);
  for (int cell = 0; cell < 3; ++cell) {
    EXPECT_EQ(CellDifference(0, cell, Solid(ItemColour(20 + cell))), "") << "cell " << cell;
  }
  for (int cell = 3; cell < 20; ++cell) {
    EXPECT_EQ(CellDifference(0, cell, BackgroundColour), "") << "cell " << cell;
  }

  // A cached page is drawn in the colours already set.
  ASSERT_EQ(Run(LongWait, [] { SetPaletteLevel(10); }), -1);
  ASSERT_EQ(Run(LongWait, RedrawMenuPage), -1);
  EXPECT_EQ(Machine().Palette[7][0], 0xF0 * 10 / 31);
  EXPECT_EQ(CellDifference(0, 0, Solid(ItemColour(20))), "");
}

TEST_F(IndexCollectionTest, LaterVisitsLoadTheSavedPageWithoutRewritingIt) {
  ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);
  // Put another picture in the page's place: a visit that composed the page
  // would show the thumbnails again and overwrite it.
  TestPicture marker = MakePicture(640, 400, [](int x, int) { return x < 320 ? 9 : 3; });
  SetPaletteEntry(marker.Palette, 9, 0x10, 0x20, 0x30);
  ASSERT_EQ(SavePicture("cats.lst0.pi", marker, "marker"), 0);
  std::string saved = ReadHostFile("cats.lst0.pi");
  auto written = std::filesystem::last_write_time("cats.lst0.pi");

  ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);

  EXPECT_EQ(GraphicsPage, 1);
  EXPECT_EQ(Machine().DisplayPage, 1);
  EXPECT_EQ(FirstDifference(1, 0, 0, 640, 400, [](int x, int) { return x < 320 ? 9 : 3; }), "");
  EXPECT_EQ(std::memcmp(MenuPalette, marker.Palette, 48), 0);
  EXPECT_EQ(std::memcmp(Machine().Palette, marker.Palette, 48), 0);
  EXPECT_EQ(ReadHostFile("cats.lst0.pi"), saved);
  EXPECT_EQ(std::filesystem::last_write_time("cats.lst0.pi"), written);
}

TEST_F(IndexCollectionTest, APageWhoseFileWasDeletedIsComposedAgain) {
  ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);
  std::string first = ReadHostFile("cats.lst0.pi");
  ASSERT_TRUE(std::filesystem::remove("cats.lst0.pi"));
  FillPage(1, Solid(6));

  ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);

  EXPECT_EQ(ReadHostFile("cats.lst0.pi"), first);
  for (int cell = 0; cell < 20; ++cell) {
    EXPECT_EQ(CellDifference(1, cell, Solid(ItemColour(cell))), "") << "cell " << cell;
  }
}

TEST_F(IndexPageTest, AnItemWithOnlyADocumentShowsThePlaceholderAtItsOwnSize) {
  // item00 has a picture, item01 only a document, item02 nothing; the
  // placeholder is smaller than a cell. The document and the placeholder
  // lie in the current folder or in a folder of the search path.
  auto placeholder = [](int x, int y) { return (x / 4 + y / 2) % 8; };
  const struct {
    const char* Folder;
    bool WithPlaceholder;
  } cases[] = {{".", true}, {"art", true}, {".", false}};
  std::filesystem::create_directory("art");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.WithPlaceholder ? "with doc.pi in " : "without doc.pi in ") + c.Folder);
    std::filesystem::remove("cats.lst0.pi");
    for (const char* folder : {".", "art"}) {
      std::filesystem::remove(std::string(folder) + "/doc.pi");
      std::filesystem::remove(std::string(folder) + "/item01.doc");
    }
    SearchPath.Assign(c.Folder);
    SaveBackground();
    MakeCatalogue(3);
    SaveSolidItem(0, 5);
    const std::string dosFolder = std::string(c.Folder) + "\\";
    WriteHostFile(std::string(c.Folder) + "/item01.doc", "text\r\n");
    if (c.WithPlaceholder) {
      ASSERT_EQ(SavePicture(dosFolder + "doc.pi", MakePicture(96, 48, placeholder)), 0);
    }
    GraphicsPage = 1;

    ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);

    EXPECT_EQ(CellDifference(0, 0, Solid(5)), "");
    if (c.WithPlaceholder) {
      EXPECT_EQ(
          FirstDifference(0, 128, 80, 96, 48, [&](int x, int y) { return placeholder(x - 128, y - 80); }),
          "");
      EXPECT_EQ(FirstDifference(0, 224, 80, 32, 80, BackgroundColour), "");
      EXPECT_EQ(FirstDifference(0, 128, 128, 96, 32, BackgroundColour), "");
    } else {
      EXPECT_EQ(CellDifference(0, 1, BackgroundColour), "");
    }
    EXPECT_EQ(CellDifference(0, 2, BackgroundColour), "");
    EXPECT_TRUE(HostFileExists("cats.lst0.pi"));
  }
}

TEST_F(IndexPageTest, ALargePictureContributesItsTopLeftPart) {
  SaveBackground();
  MakeCatalogue(1);
  // Blue and white inside the top-left 640x400, red outside it.
  TestPicture large = MakePicture(1120, 750, [](int x, int y) {
    if (x >= 640 || y >= 400) return 2;
    return (x / 5 + y / 5) % 3 == 0 ? 7 : 1;
  });
  ASSERT_EQ(SavePicture("item00.pi", large), 0);

  ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);

  EXPECT_EQ(CellDifference(0, 0, [](int x, int y) { return (x + y - 80) % 3 == 0 ? 7 : 1; }), "");
}

TEST_F(IndexPageTest, WithoutBackgroundTheCellsAreComposedOnAClearedPageThatIsNotKept) {
  MakeCatalogue(2);
  SaveSolidItem(0, 3);
  SaveSolidItem(1, 4);
  FillPage(0, Solid(13));

  ASSERT_EQ(Run(LongWait, ShowMenuPage), -1);

  EXPECT_EQ(CellDifference(0, 0, Solid(3)), "");
  EXPECT_EQ(CellDifference(0, 1, Solid(4)), "");
  EXPECT_EQ(FirstDifference(0, 0, 0, 640, 80, Solid(0)), "");
  EXPECT_EQ(CellDifference(0, 2, Solid(0)), "");
  EXPECT_FALSE(HostFileExists("cats.lst0.pi")) << "a page without its background is not kept";
  EXPECT_EQ(TheHost.Stderr, "") << "the list was named without a folder: nothing to advise";
}

TEST_F(IndexPageTest, TheFileNameIsTheListPathAsFoundWithThePageDigit) {
  std::filesystem::create_directory("lists");
  SaveBackground();
  MakeCatalogue(0);
  ListPath.Assign("lists\\gallery.lst");
  MenuPage = 0;
  ASSERT_EQ(Run(LongWait, RedrawMenuPage), -1);
  MenuPage = 3;
  ASSERT_EQ(Run(LongWait, RedrawMenuPage), -1);
  EXPECT_TRUE(HostFileExists("lists/gallery.lst0.pi"));
  EXPECT_TRUE(HostFileExists("lists/gallery.lst3.pi"));
}

}  // namespace
