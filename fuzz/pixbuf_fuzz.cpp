// libFuzzer target: arbitrary bytes as a Pi file through the gdk-pixbuf
// loader, fed in pieces whose sizes the input chooses, then through its
// whole-file path. Checks what a viewer relies on: the size callback comes
// before the prepared one, every update lies inside the pixbuf and comes
// after it was prepared, groups are reported top to bottom, and a refused
// file reports no pixbuf.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/pixbuf/pixbuf_decode.h"
#include "host/pixbuf/pixbuf_file.h"
#include "host/pixbuf/pixbuf_load.h"

namespace {

// Pictures larger than this take long under the sanitizers and reach no
// code that smaller ones do not; the tests load such sizes.
constexpr std::uint64_t MaxPixels = 65536;

struct Seen {
  bool Sized = false, Prepared = false;
  int Width = 0, Height = 0, NextLine = 0;
  bool AskNothing = false;  // the size callback asks for no pixels
};

void Check(bool condition) {
  if (!condition) std::abort();
}

void Size(int* width, int* height, gpointer data) {
  auto& seen = *static_cast<Seen*>(data);
  Check(!seen.Sized && *width > 0 && *height > 0);
  seen.Sized = true;
  if (seen.AskNothing) *width = 0;
}

void Prepared(GdkPixbuf* pixbuf, GdkPixbufAnimation*, gpointer data) {
  auto& seen = *static_cast<Seen*>(data);
  Check(seen.Sized && !seen.Prepared && !gdk_pixbuf_get_has_alpha(pixbuf));
  seen.Prepared = true;
  seen.Width = gdk_pixbuf_get_width(pixbuf);
  seen.Height = gdk_pixbuf_get_height(pixbuf);
}

void Updated(GdkPixbuf*, int x, int y, int width, int height, gpointer data) {
  auto& seen = *static_cast<Seen*>(data);
  Check(seen.Prepared && x == 0 && width == seen.Width && y == seen.NextLine && height > 0 &&
        y + height <= seen.Height);
  seen.NextLine = y + height;
}

// Piece sizes from 1 to 4096, drawn from the input's last bytes.
std::size_t NextPiece(std::uint32_t& state) {
  state = state * 1103515245u + 12345u;
  int shift = (state >> 28) % 13;
  return 1 + ((state >> 8) & ((1u << shift) - 1));
}

void FeedInPieces(const std::uint8_t* data, std::size_t size) {
  Seen seen;
  std::uint32_t state = size > 0 ? data[size - 1] * 2654435761u : 1;
  seen.AskNothing = size > 1 && data[size - 2] == 0xA5;
  PixbufLoad* load = PixbufLoadBegin(Size, Prepared, Updated, &seen);
  GError* error = nullptr;
  bool ok = true;
  for (std::size_t at = 0; ok && at < size;) {
    std::size_t piece = NextPiece(state);
    if (piece > size - at) piece = size - at;
    ok = PixbufLoadFeed(*load, data + at, piece, &error);
    at += piece;
  }
  if (ok) ok = PixbufLoadFinish(*load, &error);
  Check(ok == (error == nullptr));
  Check(!ok || (seen.Prepared && seen.NextLine == seen.Height));
  if (!seen.Prepared) Check(load->Pixbuf == nullptr);
  if (error != nullptr) g_error_free(error);
  PixbufLoadFree(load);
}

void LoadWhole(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (file == nullptr) return;
  GError* error = nullptr;
  GdkPixbuf* pixbuf = PixbufLoadFile(file, &error);
  Check((pixbuf == nullptr) == (error != nullptr));
  if (pixbuf != nullptr) g_object_unref(pixbuf);
  if (error != nullptr) g_error_free(error);
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PiHeader header;
  std::size_t first = size < PixbufFirstReadBytes ? size : PixbufFirstReadBytes;
  if (PiReadHeader(data, first, header) == PiOk && std::uint64_t{header.Width} * header.Height > MaxPixels) return -1;
  FeedInPieces(data, size);
  if (size > 0) LoadWhole(data, size);
  return 0;
}
