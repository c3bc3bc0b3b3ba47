// Which kind of disk image a file is, and the floppy kinds unwrapped.
#include "host/disk/disk_image.h"

#include "host/disk/cd_sectors.h"
#include "host/disk/disk_bytes.h"
#include "host/disk/fat_layout.h"
#include "host/disk/floppy_wrappers.h"

DiskImageKind RecogniseDiskImage(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
  CdSectorLayout layout;
  // The CD test comes before the size limit, since a CD image is usually far larger than a floppy
  // image may be.
  if (DetectRawCdLayout(head, fileSize, layout)) return DiskImageKind::CdRaw2352;
  if (fileSize > MaxFloppyImageBytes) return DiskImageKind::None;
  if (LooksLikeD88(head, fileSize)) return DiskImageKind::D88;
  FdiHeader header;
  // The text is dropped: a header that does not read as FDI only means that the next test is
  // tried.
  std::string error;
  if (ReadFdiHeader(head, fileSize, header, error)) return DiskImageKind::Fdi;
  if (LooksLikeRawFloppy(head, fileSize)) return DiskImageKind::RawFloppy;
  return DiskImageKind::None;
}

bool UnwrapFloppyImage(std::span<const std::uint8_t> file, DiskImageKind kind, std::vector<FlatDisk>& disks,
                       std::string& error) {
  disks.clear();
  if (file.size() > MaxFloppyImageBytes) {
    return Refuse(error, "it is larger than " + std::to_string(MaxFloppyImageBytes >> 20) +
                             " MB, more than floppy images hold");
  }
  switch (kind) {
    case DiskImageKind::RawFloppy:
      // A raw dump is already in linear order, so the whole file becomes one disk and only its
      // sector size has to be found.
      disks.push_back(FlatDisk{std::vector<std::uint8_t>(file.begin(), file.end()), RawImageSectorSize(file)});
      return true;
    case DiskImageKind::Fdi: return UnwrapFdi(file, disks, error);
    case DiskImageKind::D88:
      if (UnwrapD88(file, disks, error)) return true;
      // UnwrapD88 appends each disk as it finishes, so a fault in the third would leave two
      // behind; clearing them means a refusal returns no disks.
      disks.clear();
      return false;
    default: return Refuse(error, "it is not a floppy image");
  }
}
