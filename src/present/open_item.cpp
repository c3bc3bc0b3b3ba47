// Opening a menu item: its handlers through the command interpreter, then its
// picture, its document or the panning, then the menu page again, with the
// keys typed meanwhile dropped.
#include "present/open_item.h"

#include "base/data_area.h"
#include "base/input.h"
#include "machine/dos.h"
#include "present/doc_viewer.h"
#include "present/pan.h"
#include "present/picture_show.h"

namespace {

// Hands every file of the item that a handler understands to its command,
// in catalogue order, through the interpreter named by COMSPEC.
void RunHandlers(std::string_view name) {
  for (std::int16_t i = 0; i < HandlerCount; ++i) {
    String255 file = Join({name, ItemNames[i].View()});
    if (FindFile(file.View(), SearchPath.View()).Empty()) continue;
    String255 tail = Join({"/C ", ItemTitles[i].View(), " ", file.View()});
    String255 interpreter = EnvValue("COMSPEC");
    if (interpreter.Empty()) continue;
    DosExecute(interpreter.View(), tail.View());  // the outcome is not examined
  }
}

}  // namespace

void OpenItem(std::string_view name) {
  RunHandlers(name);
  ShowPicture(name);
  String255 document = FindFile(Join({name, ".doc"}).View(), SearchPath.View());
  if (!document.Empty()) {
    ShowDocument(document.View());
  } else if (LoadResult == 0) {
    PanPicture();
  }
  if (LoadResult == 0) {
    FadeOut();
    GraphicsPage ^= 1;
    SelectDisplayPage(GraphicsPage);
    SelectDrawPage(GraphicsPage);
    SetCurrentPalette(MenuPalette);
  }
  FadeIn();
  DropTypedKeys();
}
