// Starting libvips for import. Its optional loader modules (HEIF, JPEG XL,
// PDF, OpenSlide, ImageMagick) take about 40 ms to load, a third of a
// whole import, and the common formats need none of them: libvips starts
// without them, and they are loaded only when a picture turns up that its
// own loaders do not take.
//
// Import reads only with the loaders libvips trusts: the others (ImageMagick,
// which hands PostScript and more to outside programs, PDF, JPEG 2000, ...)
// are blocked, with SVG through librsvg allowed again (read as a stream, it
// reads no other file, and it refuses entity loops and runaway nesting:
// pitool_import_vips.cpp). Blocking marks the
// loaders registered so far, so it is done again after the modules load.
// A blocked loader may still open the file before it notices (libvips's
// PDF loader does), so such files are refused before any loader sees them.
#include <gmodule.h>
#include <vips/vips8>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "pitool_import.h"

namespace {

// libvips looks for its modules under $VIPSHOME/lib when that is set; under
// /dev/null there is never a folder.
constexpr const char* NoModulesHome = "/dev/null";

bool ModulesLoaded = false;

// libvips's warnings go to standard error through GLib; a picture that
// still reads is not worth a message, one that fails is reported with its
// reason.
void IgnoreWarning(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// Starts libvips with its modules left out, unless the user names a libvips
// of their own with VIPSHOME: that one starts as it is, modules and all.
bool StartWithoutModules(const char* program) {
  if (std::getenv("VIPSHOME") != nullptr) {
    ModulesLoaded = true;
    return VIPS_INIT(program) == 0;
  }
  setenv("VIPSHOME", NoModulesHome, 1);
  bool started = VIPS_INIT(program) == 0;
  unsetenv("VIPSHOME");
  return started;
}

void BlockUntrustedLoaders() {
  vips_block_untrusted_set(TRUE);
  vips_operation_block_set("VipsForeignLoadSvg", FALSE);
}

// Loads every module of libvips's module folder, as libvips itself would at
// start: each registers its loaders when opened.
void LoadImageModules() {
  if (ModulesLoaded) return;
  ModulesLoaded = true;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(PITOOL_VIPS_MODULE_DIR, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::filesystem::path& path = entry->path();
    if (path.extension() != "." G_MODULE_SUFFIX) continue;
    if (GModule* module = g_module_open(path.c_str(), G_MODULE_BIND_LAZY)) g_module_make_resident(module);
  }
  BlockUntrustedLoaders();
}

// True when libvips, with the loaders it has now, takes the file. Only a
// regular file is looked at: opening a FIFO to sniff it would wait for a
// writer for ever.
bool LoaderTakes(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  bool found = vips_foreign_find_load(path.c_str()) != nullptr;
  vips_error_clear();
  return found;
}

// True when the file needs none of the modules: libvips's own loaders take
// it, or it is no regular file and is refused before any loader runs.
bool NeedsNoModule(const std::string& path) {
  std::error_code error;
  return !std::filesystem::is_regular_file(path, error) || LoaderTakes(path);
}

}  // namespace

std::string OneLineMessage(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (std::size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, "; ");
  return text.empty() ? "libvips could not read it (it may be cut short)" : text;
}

bool StartImageLibrary(const char* program, int threads, std::string& reason) {
  static bool started = false;
  if (!started) {
    if (!StartWithoutModules(program)) {
      reason = OneLineMessage(vips_error_buffer());
      vips_error_clear();
      return false;
    }
    vips_cache_set_max(0);  // every picture is read once
    BlockUntrustedLoaders();
    g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, IgnoreWarning, nullptr);
    started = true;
  }
  vips_concurrency_set(std::max(1, threads));
  return true;
}

void PrepareLoaders(const std::vector<std::string>& paths) {
  if (!std::all_of(paths.begin(), paths.end(), NeedsNoModule)) LoadImageModules();
}

bool ImageLibraryReads(const std::string& path) {
  LoadImageModules();
  return LoaderTakes(path);
}
