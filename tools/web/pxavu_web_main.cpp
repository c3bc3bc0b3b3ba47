// The browser version's entry: the web host's page, with pitool's catalogue
// for a folder the user loads that has no list file, and the decoder's timed
// run for the page's benchmark mode.
#include <emscripten.h>

#include <string>
#include <vector>

#include "host/web/web_run.h"
#include "pitool/pitool_catalogue.h"
#include "pitool/pitool_session.h"
#include "web/decode_timing.h"

namespace {

int CatalogueFolder(const std::string& folder) { return RunCatalogue({folder}); }

}  // namespace

// For the benchmark mode (?bench), called while the program waits for a run:
// fills seconds[0] (PiDecode) and seconds[1] (PiLoad); returns the megapixels
// of the picture, 0 when it cannot be decoded.
extern "C" EMSCRIPTEN_KEEPALIVE double WebTimeDecoding(const char* path, int runs, double* seconds) {
  DecodeTiming timing = TimeDecoding(path, runs);
  seconds[0] = timing.DecodeSeconds;
  seconds[1] = timing.LoadSeconds;
  return timing.Ok ? timing.Megapixels : 0;
}

int main() { RunWebPage(CatalogueFolder); }
