// Reading a raw CD image's user data, sector by sector.
#include "host/container/cd_stream.h"

#include <algorithm>

// Gathers a read from pieces: each round maps the stream offset to an image offset and reads no
// more than the bytes left there, until the layout or the image ends.
long CdStream::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    std::uint32_t left = 0;
    std::uint64_t at = CdStreamToFileOffset(layout_, offset + done, left);
    if (left == 0) break;
    std::size_t part = std::min<std::size_t>(count - done, left);
    long got = image_->ReadAt(at, bytes + done, part);
    // Bytes already gathered are returned before an error is.
    if (got < 0) return done > 0 ? static_cast<long>(done) : -1;
    done += static_cast<std::size_t>(got);
    if (static_cast<std::size_t>(got) < part) break;
  }
  return static_cast<long>(done);
}
