// The browser version's entry: the web host's page, and what the page calls
// while the program waits for a run: pitool's catalogue for a folder of the
// user's without a list file, the files a collection uses, an archive or
// disk image opened as a collection, and the decoder's timed run for the
// page's benchmark mode.
#include <emscripten.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/web/web_container.h"
#include "host/web/web_run.h"
#include "pitool/pitool_session.h"
#include "web/collection_files.h"
#include "web/decode_timing.h"

namespace {

char* CopyForPage(const std::string& text) {
  auto* bytes = static_cast<char*>(std::malloc(text.size() + 1));
  if (bytes != nullptr) std::memcpy(bytes, text.c_str(), text.size() + 1);
  return bytes;
}

}  // namespace

// Writes folder/pxavu.lst (and menu.pi, doc.pi where missing); returns
// pitool's exit code.
extern "C" EMSCRIPTEN_KEEPALIVE int WebCatalogueFolder(const char* folder) { return RunCatalogue({folder}); }

// The collection in folder with its list file: "ok", the title and the files
// it uses, one a line; or "error" and the reason. The page frees the text.
extern "C" EMSCRIPTEN_KEEPALIVE char* WebCollectionContents(const char* folder, const char* list,
                                                            const char* folderName) {
  CollectionContents contents;
  std::string reason;
  if (chdir(folder) != 0) return CopyForPage("error\nno folder " + std::string(folder));
  if (!ReadCollectionContents(list, folderName, contents, reason)) return CopyForPage("error\n" + reason);
  std::string text = "ok\n" + contents.Title;
  for (const std::string& file : contents.Files) text += "\n" + file;
  return CopyForPage(text);
}

// Opens the file name of folder as an archive or disk image, its list file
// choice ("" when none was chosen), what the program writes going to
// overlay. The answer's first line: "ok", then the number the page runs it
// by, its kind, its title, its list file's path inside and its notes, a
// line each; "lists", then every list file inside, of which the page asks
// the user to choose; "archive" when the page is to load its archive
// library and ask again; "none" or "error", then the reason. The page frees
// the text.
extern "C" EMSCRIPTEN_KEEPALIVE char* WebOpenContainer(const char* folder, const char* name, const char* choice,
                                                       const char* overlay) {
  if (chdir(folder) != 0) return CopyForPage("error\nno folder " + std::string(folder));
  ContainerOpening opening = OpenPageContainer(name, choice, overlay);
  std::string text;
  switch (opening.Result) {
    case ContainerOpen::Opened: {
      std::string stem(name);
      stem = stem.substr(0, stem.rfind('.'));
      text = "ok\n" + std::to_string(opening.Number) + "\n" + opening.Kind + "\n" +
             CollectionTitle(opening.ListBytes, stem) + "\n" + opening.ListPath;
      for (const std::string& note : opening.Notes) text += "\n" + note;
      break;
    }
    case ContainerOpen::SeveralLists:
      text = "lists";
      for (const std::string& list : opening.Lists) text += "\n" + list;
      break;
    case ContainerOpen::LibraryWanted: text = "archive"; break;
    case ContainerOpen::NoContainer: text = "none\n" + opening.Message; break;
    case ContainerOpen::Refused: text = "error\n" + opening.Message; break;
  }
  return CopyForPage(text);
}

// For the benchmark mode (?bench): fills seconds[0] (PiDecode) and
// seconds[1] (PiLoad); returns the megapixels of the picture, 0 when it
// cannot be decoded.
extern "C" EMSCRIPTEN_KEEPALIVE double WebTimeDecoding(const char* path, int runs, double* seconds) {
  DecodeTiming timing = TimeDecoding(path, runs);
  seconds[0] = timing.DecodeSeconds;
  seconds[1] = timing.LoadSeconds;
  return timing.Ok ? timing.Megapixels : 0;
}

int main() { RunWebPage(); }
