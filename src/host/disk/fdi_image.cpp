/*
 * Checks the header of an .FDI file and copies the sectors behind it into one flat disk. UnwrapFdi
 * relies on ReadFdiHeader for all bounds, so the header has to pass before the data is cut out.
 */
#include "host/disk/disk_bytes.h"
#include "host/disk/floppy_wrappers.h"

namespace {

constexpr std::size_t FdiFieldsBytes = 32;
constexpr std::size_t ZeroAt = 0, HeaderSizeAt = 8, DataSizeAt = 12, SectorSizeAt = 16, SectorsPerTrackAt = 20,
                      HeadsAt = 24, CylindersAt = 28;

}  // namespace

bool ReadFdiHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize, FdiHeader& header,
                   std::string& error) {
  if (head.size() < FdiFieldsBytes) return Refuse(error, "it is shorter than an FDI header");
  if (Le32(head, ZeroAt) != 0) return Refuse(error, "its FDI header does not start with zero");
  // The fields are stored before they are checked, so after a refusal header may hold values that
  // failed.
  header.HeaderSize = Le32(head, HeaderSizeAt);
  header.DataSize = Le32(head, DataSizeAt);
  header.SectorSize = Le32(head, SectorSizeAt);
  header.SectorsPerTrack = Le32(head, SectorsPerTrackAt);
  header.Heads = Le32(head, HeadsAt);
  header.Cylinders = Le32(head, CylindersAt);
  bool sane = IsPowerOfTwo(header.SectorSize) && header.SectorSize >= 128 && header.SectorSize <= 8192 &&
              header.SectorsPerTrack >= 1 && header.SectorsPerTrack <= 255 && header.Heads >= 1 &&
              header.Heads <= 2 && header.Cylinders >= 1 && header.Cylinders <= 255;
  if (!sane) return Refuse(error, "its FDI header gives no floppy geometry");
  // The geometry must account for every data byte: 77 cylinders, 2 heads, 8 sectors and 1024 bytes
  // give 1261568. The first factor is widened so that the product is computed in 64 bits.
  std::uint64_t geometryBytes = std::uint64_t{header.Cylinders} * header.Heads * header.SectorsPerTrack *
                                header.SectorSize;
  if (geometryBytes != header.DataSize) {
    return Refuse(error, "its FDI geometry of " + std::to_string(geometryBytes) +
                             " bytes does not match its data size of " + std::to_string(header.DataSize));
  }
  // A header may be longer than the 32 bytes read here, but not shorter, or the data would overlap
  // the fields.
  if (header.HeaderSize < FdiFieldsBytes || !Inside(fileSize, header.HeaderSize, header.DataSize)) {
    return Refuse(error, "its FDI header of " + std::to_string(header.HeaderSize) + " bytes and data of " +
                             std::to_string(header.DataSize) + " run past the end of the file (" +
                             std::to_string(fileSize) + " bytes)");
  }
  return true;
}

bool UnwrapFdi(std::span<const std::uint8_t> file, std::vector<FlatDisk>& disks, std::string& error) {
  FdiHeader header;
  if (!ReadFdiHeader(file, file.size(), header, error)) return false;
  // ReadFdiHeader was given the real file size, so this range lies within file. The disk gets its
  // own copy and is appended after those already in disks.
  std::span<const std::uint8_t> data = file.subspan(header.HeaderSize, header.DataSize);
  disks.push_back(FlatDisk{std::vector<std::uint8_t>(data.begin(), data.end()), header.SectorSize});
  return true;
}
