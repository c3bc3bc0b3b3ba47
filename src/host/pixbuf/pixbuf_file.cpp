/*
 * Drives the incremental loader from a stream without callbacks: begin, feed chunks until no more
 * can be used, finish, free. Success and failure both reach the free.
 */
#include "host/pixbuf/pixbuf_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/pixbuf/pixbuf_load.h"

namespace {
constexpr std::size_t ChunkBytes = 65536;
}

GdkPixbuf* PixbufLoadFile(std::FILE* file, GError** error) {
  PixbufLoad* load = PixbufLoadBegin(nullptr, nullptr, nullptr, nullptr);
  std::vector<std::uint8_t> chunk(ChunkBytes);
  bool ok = true;
  while (ok && !PixbufLoadHasAll(*load)) {
    // Worked out anew each round, because Limit changes once a feed has accepted the header.
    std::size_t room = load->Limit - load->Bytes.size();
    std::size_t got = std::fread(chunk.data(), 1, room < ChunkBytes ? room : ChunkBytes, file);
    if (got == 0) break;
    ok = PixbufLoadFeed(*load, chunk.data(), got, error);
  }
  if (ok && std::ferror(file)) {
    g_set_error(error, G_FILE_ERROR, g_file_error_from_errno(errno), "cannot read the Pi file: %s",
                std::strerror(errno));
    ok = false;
  }
  if (ok) ok = PixbufLoadFinish(*load, error);
  // This extra reference keeps the pixbuf alive when PixbufLoadFree drops the load's own.
  GdkPixbuf* pixbuf = ok ? static_cast<GdkPixbuf*>(g_object_ref(load->Pixbuf)) : nullptr;
  PixbufLoadFree(load);
  return pixbuf;
}
