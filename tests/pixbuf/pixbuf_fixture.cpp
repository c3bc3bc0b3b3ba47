/*
 * Sets up gdk-pixbuf for the tests and turns pictures from pitool, from a loader or from a pixbuf
 * into comparable results. The setup runs once per process and must come before gdk-pixbuf is
 * first used, because it works through environment variables that child programs inherit too. Feed
 * drives a loader piece by piece while signal callbacks append to the LoaderRun it returns.
 * DecodedByPitool and PixelsOf both end in packed RGB, so the expected and the loaded picture
 * compare with ==.
 */
#include "pixbuf/pixbuf_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

const std::string ModulePath = PXAVU_PIXBUF_MODULE;
const std::string QueryLoaders = PXAVU_PIXBUF_QUERY_LOADERS;
std::string SetupFolder;

void RemoveSetupFolder() {
  // The overload with an error code does not throw on a failed removal, which matters in an exit
  // handler.
  std::error_code ignored;
  std::filesystem::remove_all(SetupFolder, ignored);
}

// The loaders cache for the built module and a MIME database that knows Pi
// files, both in a folder of their own for the whole run; gdk-pixbuf reads
// the variables when first used, in this process and in the programs it
// starts.
void PrepareGdkPixbuf() {
  // mkdtemp replaces the X's in this very string, so afterwards it holds the folder's real name.
  std::string pattern = std::filesystem::temp_directory_path() / "pxavu-pixbuf-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  SetupFolder = pattern;
  std::atexit(RemoveSetupFolder);
  std::string cache = SetupFolder + "/loaders.cache";
  std::string query = PixbufTest::ChildPrefix() + "'" + QueryLoaders + "' '" + ModulePath + "' >'" + cache + "'";
  ASSERT_EQ(std::system(query.c_str()), 0) << query;
  std::string mime = SetupFolder + "/share/mime";
  std::filesystem::create_directories(mime + "/packages");
  std::filesystem::copy_file(std::string(PXAVU_SOURCE_DIR) + "/data/pxavu-mime.xml", mime + "/packages/pxavu.xml");
  ASSERT_EQ(std::system(("update-mime-database '" + mime + "' >/dev/null 2>&1").c_str()), 0);
  const char* data = std::getenv("XDG_DATA_DIRS");
  // Setting the variable replaces the standard default folders, so they are written out when it
  // was unset or empty.
  std::string dirs = SetupFolder + "/share:" + (data != nullptr && *data ? data : "/usr/local/share:/usr/share");
  setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
  setenv("GDK_PIXBUF_MODULE_FILE", cache.c_str(), 1);
}

void CountRows(GdkPixbufLoader*, int, int y, int, int height, gpointer data) {
  static_cast<LoaderRun*>(data)->Events.push_back("updated " + std::to_string(y) + " " + std::to_string(height));
}
void CountSize(GdkPixbufLoader*, int, int, gpointer data) { static_cast<LoaderRun*>(data)->Events.push_back("size"); }
void CountPrepared(GdkPixbufLoader*, gpointer data) { static_cast<LoaderRun*>(data)->Events.push_back("prepared"); }

}  // namespace

LoaderRun::~LoaderRun() {
  if (Pixbuf != nullptr) g_object_unref(Pixbuf);
  if (Error != nullptr) g_error_free(Error);
}

void PixbufTest::SetUpTestSuite() {
  // Googletest calls this for each suite built on the fixture, yet the folder must be made only
  // once.
  static std::once_flag once;
  std::call_once(once, PrepareGdkPixbuf);
}

std::string PixbufTest::ChildPrefix() {
  std::string runtime = PXAVU_ASAN_RUNTIME;
  if (runtime.empty()) return "";
  return "env LD_PRELOAD='" + runtime + "' ASAN_OPTIONS=detect_leaks=0 ";
}

std::string PixbufTest::ModuleCache() { return SetupFolder + "/loaders.cache"; }

RgbImage PixbufTest::DecodedByPitool(const std::string& piPath) {
  PngImage decoded = DecodedPng(piPath);
  RgbImage image{static_cast<int>(decoded.Width), static_cast<int>(decoded.Height), {}};
  for (std::uint8_t index : decoded.Samples) {
    // Each sample is a palette index: 5 takes bytes 15, 16 and 17. An index past the palette
    // throws from at().
    for (int c = 0; c < 3; ++c) image.Rgb.push_back(decoded.Palette.at(3 * index + c));
  }
  return image;
}

LoaderRun PixbufTest::Feed(const std::vector<std::uint8_t>& bytes, const std::function<std::size_t()>& next) {
  LoaderRun run;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("pi", &run.Error);
  if (loader == nullptr) return run;
  g_signal_connect(loader, "size-prepared", G_CALLBACK(CountSize), &run);
  g_signal_connect(loader, "area-prepared", G_CALLBACK(CountPrepared), &run);
  g_signal_connect(loader, "area-updated", G_CALLBACK(CountRows), &run);
  std::size_t at = 0;
  while (at < bytes.size() && run.Error == nullptr) {
    // The last piece is clipped to what is left; next must not give 0, or the loop would stand
    // still.
    std::size_t size = std::min(next(), bytes.size() - at);
    gdk_pixbuf_loader_write(loader, bytes.data() + at, size, &run.Error);
    at += size;
  }
  // Counted before the close, which may report further rows.
  for (const std::string& event : run.Events) {
    if (event.starts_with("updated ")) run.RowsUpdatedBeforeClose += std::stoi(event.substr(event.rfind(' ') + 1));
  }
  // A GError must be null when passed in, so after a failed write the close gets no place for its
  // own and the first error stays.
  gdk_pixbuf_loader_close(loader, run.Error == nullptr ? &run.Error : nullptr);
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
  // The loader owns the pixbuf it returns; the extra reference keeps it alive past the unref
  // below.
  if (pixbuf != nullptr) run.Pixbuf = static_cast<GdkPixbuf*>(g_object_ref(pixbuf));
  g_object_unref(loader);
  return run;
}

RgbImage PixelsOf(const GdkPixbuf* pixbuf) {
  RgbImage image{gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf), {}};
  int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      // Rows may be padded, so each starts at y times the stride; of four channels only the first
      // three are copied.
      const guint8* at = pixels + static_cast<std::size_t>(y) * stride + x * channels;
      image.Rgb.insert(image.Rgb.end(), at, at + 3);
    }
  }
  return image;
}
