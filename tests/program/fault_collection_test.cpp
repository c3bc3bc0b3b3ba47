// Collections with faults the program has to live with: item pictures that
// are missing or broken (the page is composed around them), a search path
// with over-long elements, and a list path cut onto another file's name.
#include <string>
#include <vector>

#include "base/data_area.h"
#include "fault_fixture.h"

using namespace faulttest;

namespace {

using FaultCollection = FaultTest;

constexpr int Refused = -1;  // the cell keeps the background
constexpr int AnyCell = -2;  // what a partly decodable picture leaves is not checked

// Offsets in a Pi file without comment or extension.
constexpr std::size_t PlanesAt = 7, WidthAt = 14;

// One row for each menu item. A row's index is also the item's number and its menu cell, so a row
// put in the middle shifts the itemNN.pi files that belong to the rows after it.
struct BrokenItem {
  const char* What;
  int Shown;  // colour of the cell, Refused or AnyCell
};

// Overwrites bytes in place: as long as `with` fits, the length and all other offsets stay as they
// were.
std::string Patched(std::string bytes, std::size_t at, std::string_view with) {
  bytes.replace(at, with.size(), with);
  return bytes;
}

TEST_F(FaultCollection, BrokenItemPicturesLeaveTheirCellsAndThePageIsComposedAroundThem) {
  const std::string good = SolidBytes(5);
  // Uneven pixels keep the encoded stream long, so the half that is kept for item09 ends inside
  // the codes and not in the header.
  const std::string noise =
      PictureBytes(menutest::MakePicture(640, 400, [](int x, int y) { return (x * 7 + y * 13 + x * y) % 16; }));
  const BrokenItem items[] = {
      {"a good picture", 1},
      {"no picture", Refused},
      {"bytes that are no picture", Refused},
      {"only the signature", Refused},
      {"an empty file", Refused},
      {"a directory of the picture's name", Refused},
      {"a width of 2000", Refused},
      {"eight planes", Refused},
      {"the header cut short", Refused},
      {"the code stream cut short", AnyCell},
      {"a good picture after them all", 4},
  };
  ProgramRun run;
  std::string list = "#\r\n";
  // item01 is listed like the others but gets no file below: it is the missing picture.
  for (int k = 0; k < static_cast<int>(std::size(items)); ++k)
    list += "item" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "\r\n";
  WriteCollectionFile(run, "cats.lst", list);
  WriteCollectionFile(run, "menu.pi", PictureBytes(menutest::MenuBackground()));
  WriteCollectionFile(run, "item00.pi", SolidBytes(1));
  WriteCollectionFile(run, "item02.pi", "this is not a picture at all\r\n");
  WriteCollectionFile(run, "item03.pi", "Pi");
  WriteCollectionFile(run, "item04.pi", "");
  MakeCollectionDirectory(run, "item05.pi");
  // The width is stored high byte first: 07 D0 is 7 * 256 + 208 = 2000.
  WriteCollectionFile(run, "item06.pi", Patched(good, WidthAt, std::string("\x07\xD0", 2)));
  WriteCollectionFile(run, "item07.pi", Patched(good, PlanesAt, "\x08"));
  WriteCollectionFile(run, "item08.pi", good.substr(0, 20));
  WriteCollectionFile(run, "item09.pi", noise.substr(0, noise.size() / 2));
  WriteCollectionFile(run, "item10.pi", SolidBytes(4));
  run.Script = SnapAndQuit;

  ASSERT_EQ(RunProgram(run, "cats.lst"), 0);
  ASSERT_EQ(run.Snapshots.size(), 1u);
  for (int k = 0; k < static_cast<int>(std::size(items)); ++k) {
    if (items[k].Shown == AnyCell) continue;
    // Refused is -1, which CellColour also returns for a snapshot it cannot read. It is replaced
    // by the background's colour at this cell, so that an unreadable snapshot cannot pass for a
    // refused picture.
    int expected = items[k].Shown == Refused ? BackgroundAtCell(k) : items[k].Shown;
    EXPECT_EQ(CellColour(run.Snapshots[0], k), expected) << items[k].What;
  }
  EXPECT_TRUE(CollectionFileExists(run, "cats.lst0.pi")) << "the page was not composed to its end";
}

TEST_F(FaultCollection, SearchPathElementsPastTwentyBytesAreCut) {
  const std::string far(300, 'q');
  struct Case {
    const char* What;
    std::string Pxapath;
    const char* PictureFolder;
    const char* SearchPathKept;
    bool Found;
  };
  // The limit holds for the whole of PXAPATH, not for each element. "pics;" takes 5 bytes, which
  // leaves room for 15 of the 300 q's; with the q's in front, the 20 bytes are used up before
  // "pics" is reached. The last name has 25 bytes and loses "_1990", so its pictures are put in a
  // folder with the shortened name.
  const Case cases[] = {
      {"a first element that fits", "pics;" + far, "pics", "pics;qqqqqqqqqqqqqqq", true},
      {"an element past the first 20 bytes", far + ";pics", "pics", "qqqqqqqqqqqqqqqqqqqq", false},
      {"an element cut at 20 bytes is searched by its cut name", "pictures_of_the_year_1990", "pictures_of_the_year",
       "pictures_of_the_year", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ProgramRun run;
    MakeCollection(run, 2, c.PictureFolder);
    run.Environment = {"PXAPATH=" + c.Pxapath};
    run.Script = SnapAndQuit;
    ASSERT_EQ(RunProgram(run, "cats.lst"), 0);
    EXPECT_EQ(std::string(SearchPath.View()), c.SearchPathKept);
    ASSERT_EQ(run.Snapshots.size(), 1u);
    for (int cell = 0; cell < 2; ++cell) {
      // The list names its items without a folder, so a lost element leaves both cells showing the
      // background.
      EXPECT_EQ(CellColour(run.Snapshots[0], cell), c.Found ? ItemColour(cell) : BackgroundAtCell(cell)) << cell;
    }
  }
}

// The path given has 29 bytes, and the 20 that are kept are "sub/" and the letters a to p. Both
// files exist, so opening the full name would work too, but would list "never" instead of item00.
TEST_F(FaultCollection, AListPathCutOntoAnotherFileReadsThatFileAndKeepsItsPagesByIt) {
  ProgramRun run;
  WriteCollectionFile(run, "sub/abcdefghijklmnopqrstu.lst", "#\r\nnever\r\n");
  WriteCollectionFile(run, "sub/abcdefghijklmnop", "#\r\nitem00\tThe cut name's item\r\n");
  WriteCollectionFile(run, "menu.pi", PictureBytes(menutest::MenuBackground()));
  WriteCollectionFile(run, "item00.pi", SolidBytes(ItemColour(0)));
  run.Script = SnapAndQuit;

  ASSERT_EQ(RunProgram(run, "sub/abcdefghijklmnopqrstu.lst"), 0);
  EXPECT_EQ(std::string(ListPath.View()), "sub/abcdefghijklmnop");
  EXPECT_EQ(std::string(ItemNames[0].View()), "item00");
  EXPECT_EQ(LastItem, 0);
  // The page's file name is built from the cut path as well: those 20 bytes, the page number 0 and
  // ".pi".
  EXPECT_TRUE(CollectionFileExists(run, "sub/abcdefghijklmnop0.pi"));
  ASSERT_EQ(run.Snapshots.size(), 1u);
  EXPECT_EQ(CellColour(run.Snapshots[0], 0), ItemColour(0));
}

}  // namespace
