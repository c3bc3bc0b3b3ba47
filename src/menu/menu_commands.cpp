// The five commands of the button bar: previous page, next page, slideshow,
// help text and quit.
#include "menu/menu_commands.h"

#include "base/data_area.h"
#include "base/input.h"
#include "base/shut_down.h"
#include "menu/index_picture.h"
#include "present/doc_viewer.h"
#include "present/picture_show.h"

namespace {

enum ButtonCommandNumber : std::int16_t {
  CommandPreviousPage = 0,
  CommandNextPage = 1,
  CommandSlideshow = 2,
  CommandHelp = 3,
  CommandQuit = 4,
};

constexpr std::string_view HelpFile = "pxa.hlp";
// Shown in place of a help file that is not there (Shift-JIS).
constexpr std::string_view NoHelpNotice = "pxa.hlp\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1 (no help file)";

std::int16_t LastMenuPage() { return static_cast<std::int16_t>((LastItem - FirstMenuItem) / 20); }

void PreviousPage() {
  if (MenuPage <= 0) return;
  --MenuPage;
  RedrawMenuPage();
}

void NextPage() {
  if (LastMenuPage() <= MenuPage) return;
  ++MenuPage;
  RedrawMenuPage();
}

// The help text over the menu page; no picture is shown, so the viewer does
// not pan, and the menu comes back from the viewer's dimmed palette. Without
// a help file a line says so, and the menu goes on.
void ShowHelp() {
  LoadResult = -1;
  ShowDocumentOrNotice(HelpFile, NoHelpNotice);
  FadeIn();
  DropTypedKeys();
}

}  // namespace

void ButtonCommand(std::int16_t command) {
  HidePointer();
  switch (command) {
    case CommandPreviousPage: PreviousPage(); break;
    case CommandNextPage: NextPage(); break;
    case CommandSlideshow: Slideshow(); break;
    case CommandHelp: ShowHelp(); break;
    case CommandQuit: ShutDown();
    default: break;
  }
  ShowPointer();
}

// Every menu item's picture in catalogue order, until the last one or until
// a pointer button or an input key is held, or Escape was typed, when a
// picture has been shown; then the menu comes back from page 0 with fades,
// and the keys typed meanwhile are dropped.
void Slideshow() {
  if (FirstMenuItem <= LastItem) {
    int item = FirstMenuItem;
    do {
      ShowPicture(ItemNames[item].View());
      ReadPointer();
      ++item;
    } while (item <= LastItem && PointerButtons == 0 && PollViewerFlags() == 0);
  }
  GraphicsPage = 1;
  ShowMenuPage();
  DropTypedKeys();
}
