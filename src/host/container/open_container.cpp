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

namespace {

// What a container's name says it is: a floppy image of a kind, another
// container (Archive), or nothing (None).
constexpr DiskImageKind Archive = DiskImageKind::CdRaw2352;

DiskImageKind KindNamedBy(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return DiskImageKind::None;
  std::string extension;
  for (char c : name.substr(dot + 1)) extension += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  for (const char* d88 : {"D88", "D77", "D98"}) {
    if (extension == d88) return DiskImageKind::D88;
  }
  if (extension == "FDI") return DiskImageKind::Fdi;
  for (const char* raw : {"HDM", "XDF", "TFD"}) {
    if (extension == raw) return DiskImageKind::RawFloppy;
  }
  for (const char* archive : {"LZH", "LHA", "ZIP", "7Z", "CAB", "RAR", "TAR", "TGZ", "GZ", "XZ", "BZ2", "ISO", "BIN"}) {
    if (extension == archive) return Archive;
  }
  return DiskImageKind::None;
}

// Why a file named as a container is none.
std::string NotWhatItsNameSays(ByteStream& stream, DiskImageKind named) {
  if (named == Archive) return "it is named as an archive or disk image, but its content is none pxavu reads";
  std::string error;
  if (OpenFloppyImage(stream, named, {}, error) == nullptr && !error.empty()) return error;
  return "it is named as a floppy image, but its content is none pxavu reads";
}

}  // namespace

std::unique_ptr<Container> OpenContainer(std::unique_ptr<ByteStream> stream, const ContainerLimits& limits,
                                         std::string& error, std::string_view name) {
  error.clear();
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(stream->Size(), DiskImageHeadBytes)));
  if (!ReadExactly(*stream, 0, head.data(), head.size())) return nullptr;
  DiskImageKind kind = RecogniseDiskImage(head, stream->Size());
  if (kind == DiskImageKind::CdRaw2352) {
    CdSectorLayout layout;
    DetectRawCdLayout(head, stream->Size(), layout);
    return OpenCdImage(std::move(stream), layout, limits, error);
  }
  if (kind == DiskImageKind::None) {
    std::shared_ptr<ByteStream> bytes = std::move(stream);
    std::unique_ptr<Container> archive = OpenArchive(bytes, limits, error);
    DiskImageKind named = KindNamedBy(name);
    if (archive == nullptr && error.empty() && named != DiskImageKind::None) error = NotWhatItsNameSays(*bytes, named);
    return archive;
  }
  std::string floppyError;
  if (auto floppy = OpenFloppyImage(*stream, kind, limits, floppyError)) return floppy;
  std::unique_ptr<Container> archive = OpenArchive(std::move(stream), limits, error);
  if (archive == nullptr) error = floppyError;
  return archive;
}
