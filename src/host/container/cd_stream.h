// The 2048-byte sectors of a raw CD image (2352-byte sectors, or the track a
// cue sheet names) as one stream, which libarchive reads as an ISO 9660 image.
#pragma once

#include <memory>

#include "host/container/byte_stream.h"
#include "host/disk/cd_sectors.h"

class CdStream : public ByteStream {
 public:
  CdStream(std::unique_ptr<ByteStream> image, const CdSectorLayout& layout)
      : image_(std::move(image)), layout_(layout) {}
  std::uint64_t Size() const override { return CdStreamSize(layout_); }
  long ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;

 private:
  std::unique_ptr<ByteStream> image_;
  CdSectorLayout layout_;
};
