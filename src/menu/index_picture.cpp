// Menu pages: each page is one 640x400 picture, loaded from its cached index
// picture beside the list file, or composed from the background and the
// thumbnails of twenty items and saved under that name for the next visit.
#include "menu/index_picture.h"

#include <cstring>

#include "base/data_area.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "menu/missing_background.h"
#include "pi/pi_decoder.h"
#include "pi/pi_encoder.h"
#include "present/picture_show.h"

namespace {

constexpr int CellsPerPage = 20;
constexpr int CellsPerRow = 5;
constexpr int CellWidth = 128;
constexpr int CellHeight = 80;
constexpr std::uint8_t FullBrightness = 100;
constexpr std::string_view IndexComment = "PXA INDEX";

// The index picture's name without its extension: the list path followed by
// the page digit. Its picture file is this name + ".pi".
String255 IndexPictureStem() {
  String255 stem = Join({ListPath.View()});
  char digit = static_cast<char>('0' + MenuPage);
  stem.Append(std::string_view(&digit, 1));
  return stem;
}

String255 IndexPictureName() { return Join({IndexPictureStem().View(), ".pi"}); }

// An item with no picture but a document gets the placeholder "doc.pi",
// drawn at its own size at the cell's corner on the page being composed.
void DrawDocumentPlaceholder(std::string_view itemName, std::int16_t x, std::int16_t y) {
  String255 document = FindFile(Join({itemName, ".doc"}).View(), SearchPath.View());
  if (document.Empty()) return;
  SelectDrawPage(GraphicsPage);
  String255 placeholder = FindFile("doc.pi", SearchPath.View());
  LoadResult = PiLoad(placeholder.View(), WorkBuffer, WorkBufferParagraphs, x, y, FullBrightness, 0);
}

// Fills one cell of the page being composed from the menu item it shows.
void ComposeCell(int cell) {
  int item = MenuPage * CellsPerPage + cell + FirstMenuItem;
  if (item > LastItem) return;
  auto x = static_cast<std::int16_t>((cell % CellsPerRow) * CellWidth);
  auto y = static_cast<std::int16_t>((cell / CellsPerRow + 1) * CellHeight);
  SelectDrawPage(GraphicsPage ^ 1);
  LoadPicture(ItemNames[item].View());
  if (LoadResult == 0) {
    SetCurrentPalette(CodecArea(WorkBuffer).Palette);
    MakeThumbnail(x, y);
  } else {
    DrawDocumentPlaceholder(ItemNames[item].View(), x, y);
  }
}

void ResetCursorCell() {
  CursorCol = -1;
  CursorRow = 0;
}

}  // namespace

void ShowMenuPage() {
  GraphicsPage ^= 1;
  LoadMenuPage();
  FadeOut();
  SelectDisplayPage(GraphicsPage);
  SetCurrentPalette(MenuPalette);
  FadeIn();
  ResetCursorCell();
}

void RedrawMenuPage() {
  LoadMenuPage();
  ResetCursorCell();
}

void LoadMenuPage() {
  SelectDrawPage(GraphicsPage);
  LoadPicture(IndexPictureStem().View());
  std::memcpy(MenuPalette, CodecArea(WorkBuffer).Palette, sizeof MenuPalette);
  if (LoadResult != 0) BuildIndexPicture();
}

// Composes the page over its background and saves it. A page composed
// without its background is shown but never kept, so that a run that could
// not find "menu" leaves no black page behind for the runs after it; and
// once composed, the palette on the screen, the menu's, is CurrentPalette.
void BuildIndexPicture() {
  SelectDrawPage(GraphicsPage);
  GraphicsClearDrawPage();
  LoadPicture("menu");
  std::int16_t background = LoadResult;
  SetCurrentPalette(CodecArea(WorkBuffer).Palette);
  std::memcpy(MenuPalette, CurrentPalette, sizeof MenuPalette);
  SetPaletteLevel(31);
  if (background != 0) NoteMissingBackground();
  for (int cell = 0; cell < CellsPerPage; ++cell) ComposeCell(cell);
  SelectDrawPage(GraphicsPage);
  SetCurrentPalette(MenuPalette);
  if (background != 0) {
    LoadResult = background;
    return;
  }
  LoadResult = PiSave(IndexPictureName().View(), WorkBuffer, WorkBufferParagraphs, 0, 0, ScreenWidth,
                      ScreenHeight, 0, MenuPalette, IndexComment);
}
