// Host files as byte streams.
#include "host/container/byte_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

// Host files and memory blocks are read here at any offset without a shared position. Both ReadAt
// methods cut a request to the bytes that remain, and ReadExactly repeats ReadAt until a request
// is filled.
FileStream::~FileStream() {
  if (fd_ >= 0) close(fd_);
}

long FileStream::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
  if (offset >= size_) return 0;
  // Subtracting avoids an overflow of offset + count: with size 100, offset 90 and count 50, count
  // becomes 10.
  if (count > size_ - offset) count = static_cast<std::size_t>(size_ - offset);
  ssize_t got;
  do {
    got = pread(fd_, buffer, count, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  return got < 0 ? -1 : static_cast<long>(got);
}

bool ReadExactly(ByteStream& stream, std::uint64_t offset, void* buffer, std::size_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (count > 0) {
    long got = stream.ReadAt(offset, bytes, count);
    // The end of the stream counts as failure too, and the buffer may then be partly filled.
    if (got <= 0) return false;
    bytes += got;
    offset += static_cast<std::uint64_t>(got);
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

long MemoryStream::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
  if (offset >= bytes_.size()) return 0;
  if (count > bytes_.size() - offset) count = static_cast<std::size_t>(bytes_.size() - offset);
  std::memcpy(buffer, bytes_.data() + offset, count);
  return static_cast<long>(count);
}
