// Recognising a container by its content: floppy and raw CD images by the
// disk room's tests, archives by libarchive's. A file taken for a floppy
// image that does not read as one is still tried as an archive.
#include "host/container/open_container.h"

#include <vector>

#include "host/container/archive_container.h"
#include "host/container/cd_stream.h"
#include "host/container/floppy_container.h"
#include "host/disk/disk_image.h"

std::unique_ptr<Container> OpenCdImage(std::unique_ptr<ByteStream> image, CdSectorLayout layout,
                                       const ContainerLimits& limits, std::string& error) {
  if (!FitCdLayoutToFile(layout, image->Size(), error)) return nullptr;
  std::unique_ptr<Container> container = OpenArchive(std::make_unique<CdStream>(std::move(image), layout), limits, error);
  if (container == nullptr && error.empty()) error = "its data track holds no ISO 9660 file system";
  return container;
}

std::unique_ptr<Container> OpenContainer(std::unique_ptr<ByteStream> stream, const ContainerLimits& limits,
                                         std::string& error) {
  error.clear();
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(stream->Size(), DiskImageHeadBytes)));
  if (!ReadExactly(*stream, 0, head.data(), head.size())) return nullptr;
  DiskImageKind kind = RecogniseDiskImage(head, stream->Size());
  if (kind == DiskImageKind::CdRaw2352) {
    CdSectorLayout layout;
    DetectRawCdLayout(head, stream->Size(), layout);
    return OpenCdImage(std::move(stream), layout, limits, error);
  }
  if (kind == DiskImageKind::None) return OpenArchive(std::move(stream), limits, error);
  std::string floppyError;
  if (auto floppy = OpenFloppyImage(*stream, kind, limits, floppyError)) return floppy;
  std::unique_ptr<Container> archive = OpenArchive(std::move(stream), limits, error);
  if (archive == nullptr) error = floppyError;
  return archive;
}
