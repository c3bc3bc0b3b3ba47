// Pictures and the background are looked up from the current folder and
// PXAPATH, not from the list file's folder, so a run from elsewhere composes
// black pages: one line on standard error says what to run instead.
#include "menu/missing_background.h"

#include <string>
#include <string_view>

#include "base/data_area.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"

namespace {

// Length of the folder part of a DOS path, up to its last "\", "/" or ":"
// (the second byte of a double-byte character never counts); 0 when none.
std::size_t FolderLength(std::string_view path) {
  std::size_t folder = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsSjisLeadByte(static_cast<std::uint8_t>(path[i])) && i + 1 < path.size()) {
      ++i;
    } else if (path[i] == '\\' || path[i] == '/' || path[i] == ':') {
      folder = i + 1;
    }
  }
  return folder;
}

}  // namespace

void NoteMissingBackground() {
  Host* host = Machine().TheHost;
  if (host == nullptr || BackgroundHintGiven) return;
  std::string_view list = ListPath.View();
  std::size_t folder = FolderLength(list);
  if (folder == 0 || !FindFile("menu.pi", SearchPath.View()).Empty()) return;
  BackgroundHintGiven = true;
  // The list path is at most 20 bytes, so its folder always fits PXAPATH.
  std::string directory = SjisToUtf8(list.substr(0, folder == 1 ? 1 : folder - 1));
  std::string name = SjisToUtf8(list.substr(folder));
  host->WriteStderr("pxavu: menu.pi is neither in the current folder nor along PXAPATH, so the menu pages "
                    "are shown without it and not kept; run `cd " + directory + " && pxavu " + name +
                    "` or set PXAPATH=" + directory + "\n");
}
