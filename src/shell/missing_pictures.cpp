// Counting the pictures the list names that are not there.
#include "shell/missing_pictures.h"

#include <string>

#include "base/data_area.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"

namespace {

bool Found(std::string_view name, std::string_view extension) {
  return !FindFile(Join({name, extension}).View(), SearchPath.View()).Empty();
}

// An item that has a file for one of the handlers opens that file.
bool HandledFileFound(std::string_view name) {
  // Handler entries fill the front of the table and hold an extension, dot included, as their
  // name, so item cat01 with handler .mag looks for cat01.mag.
  for (std::int16_t h = 0; h < HandlerCount; ++h) {
    if (Found(name, ItemNames[h].View())) return true;
  }
  return false;
}

}  // namespace

void WarnMissingPictures() {
  int named = 0, missing = 0;
  // Entries between the handlers and the menu items are opening pictures. A title here names a
  // second picture, so title2 with the title logo adds 2 to the count, while an empty title adds
  // nothing.
  for (std::int16_t i = HandlerCount; i < FirstMenuItem; ++i) {
    ++named;
    missing += Found(ItemNames[i].View(), ".pi") ? 0 : 1;
    if (ItemTitles[i].Empty()) continue;
    ++named;
    missing += Found(ItemTitles[i].View(), ".pi") ? 0 : 1;
  }
  for (std::int16_t i = FirstMenuItem; i <= LastItem; ++i) {
    ++named;
    std::string_view name = ItemNames[i].View();
    missing += Found(name, ".pi") || Found(name, ".doc") || HandledFileFound(name) ? 0 : 1;
  }
  Host* host = Machine().TheHost;
  // With no host there is nowhere to write, so the count is dropped silently.
  if (missing == 0 || host == nullptr) return;
  host->WriteStderr("pxavu: " + std::to_string(missing) + " of the " + std::to_string(named) + " pictures of " +
                    SjisToUtf8(ListPath.View()) + (missing == 1 ? " is" : " are") +
                    " missing (pitool check says which)\n");
}
