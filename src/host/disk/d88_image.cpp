// .D88 files: one disk or several in a row, each a header with its size and a
// table of track offsets, each track its sectors, each sector a 16-byte
// header (cylinder, head, record, size code, sectors in the track, density,
// deleted mark, status, 5 reserved bytes, data size) and its data. A disk is
// unwrapped by its sectors' own IDs: a sector at (cylinder, head, record)
// goes to ((cylinder x heads + head) x sectors per track + record - 1); a
// sector or track missing from the file stays zero, and of two sectors with
// one ID the first is kept.
#include <algorithm>
#include <utility>

#include "host/disk/disk_bytes.h"
#include "host/disk/floppy_wrappers.h"

namespace {

constexpr std::size_t MediaAt = 0x1B, DiskSizeAt = 0x1C, TrackTableAt = 0x20;
// Where the track table ends: 160 entries in older files, 164 in newer ones.
constexpr std::uint32_t ShortTableEnd = 0x2A0, LongTableEnd = 0x2B0;
constexpr std::size_t ShortTableEntries = (ShortTableEnd - TrackTableAt) / 4;
constexpr std::size_t SectorHeaderBytes = 16, CylinderAt = 0, HeadAt = 1, RecordAt = 2, SectorsInTrackAt = 4,
                      DataSizeAt = 14;
constexpr std::uint8_t MediaTypes[] = {0x00, 0x10, 0x20, 0x30, 0x40};  // 2D, 2DD, 2HD, 1D, 1DD

struct SectorRef {
  std::uint8_t Cylinder, Head, Record;
  std::size_t At;  // of the data in the disk
  std::uint16_t Size;
};

// The offsets of the track table (zero for a track not in the file), each
// checked to lie after the table and inside a disk of diskSize bytes.
bool ReadTrackTable(std::span<const std::uint8_t> header, std::uint64_t diskSize,
                    std::vector<std::uint32_t>& offsets, std::string& error) {
  if (header.size() < ShortTableEnd) return Refuse(error, "it is shorter than a D88 header");
  std::uint32_t first = 0;
  for (std::size_t i = 0; i < ShortTableEntries; ++i) {
    std::uint32_t offset = Le32(header, TrackTableAt + 4 * i);
    if (offset != 0 && (first == 0 || offset < first)) first = offset;
  }
  if (first == 0) return Refuse(error, "its track table lists no track");
  if (first != ShortTableEnd && first != LongTableEnd) {
    return Refuse(error, "its first track lies at offset " + std::to_string(first) +
                             ", where a track table of 160 or 164 entries ends at 672 or 688");
  }
  if (header.size() < first) return Refuse(error, "it is shorter than its D88 header");
  offsets.assign((first - TrackTableAt) / 4, 0);
  for (std::size_t track = 0; track < offsets.size(); ++track) {
    std::uint32_t offset = Le32(header, TrackTableAt + 4 * track);
    if (offset == 0) continue;
    if (offset < first) return Refuse(error, "track " + std::to_string(track) + " lies inside the D88 header");
    if (!Inside(diskSize, offset, SectorHeaderBytes)) {
      return Refuse(error, "track " + std::to_string(track) + " lies past the end of the disk (offset " +
                               std::to_string(offset) + " in a disk of " + std::to_string(diskSize) + " bytes)");
    }
    offsets[track] = offset;
  }
  return true;
}

// The sectors of the track at offset, as many as its first sector header
// says; end is set past the last one.
bool ReadTrack(std::span<const std::uint8_t> disk, std::size_t track, std::uint32_t offset,
               std::vector<SectorRef>& sectors, std::uint64_t& end, std::string& error) {
  std::uint64_t at = offset;
  unsigned count = Le16(disk, offset + SectorsInTrackAt);
  for (unsigned k = 0; k < count; ++k) {
    if (!Inside(disk.size(), at, SectorHeaderBytes)) {
      return Refuse(error, "track " + std::to_string(track) + " runs past the end of the disk after " +
                               std::to_string(k) + " of its " + std::to_string(count) + " sectors");
    }
    std::uint16_t size = Le16(disk, at + DataSizeAt);
    if (!Inside(disk.size(), at + SectorHeaderBytes, size)) {
      return Refuse(error, "track " + std::to_string(track) + " has a sector of " + std::to_string(size) +
                               " bytes that runs past the end of the disk");
    }
    sectors.push_back(SectorRef{disk[at + CylinderAt], disk[at + HeadAt], disk[at + RecordAt],
                                static_cast<std::size_t>(at + SectorHeaderBytes), size});
    at += SectorHeaderBytes + size;
  }
  end = at;
  return true;
}

// Every sector of the disk, track by track in file order; tracks that
// overlap are refused, so that no byte is read twice.
bool ReadSectors(std::span<const std::uint8_t> disk, std::vector<SectorRef>& sectors, std::string& error) {
  std::vector<std::uint32_t> offsets;
  if (!ReadTrackTable(disk, disk.size(), offsets, error)) return false;
  std::vector<std::pair<std::uint32_t, std::size_t>> order;
  for (std::size_t track = 0; track < offsets.size(); ++track) {
    if (offsets[track] != 0) order.emplace_back(offsets[track], track);
  }
  std::sort(order.begin(), order.end());
  std::uint64_t previousEnd = 0;
  std::size_t previousTrack = 0;
  for (const auto& [offset, track] : order) {
    if (offset < previousEnd) {
      return Refuse(error, "track " + std::to_string(track) + " starts inside track " + std::to_string(previousTrack));
    }
    if (!ReadTrack(disk, track, offset, sectors, previousEnd, error)) return false;
    previousTrack = track;
  }
  return true;
}

// Lays the sectors out in linear order, at most budget bytes.
bool FlattenSectors(std::span<const std::uint8_t> disk, const std::vector<SectorRef>& sectors, std::uint64_t budget,
                    FlatDisk& flat, std::string& error) {
  unsigned size = 0, cylinders = 0, heads = 0, perTrack = 0;
  for (const SectorRef& sector : sectors) {
    if (sector.Size == 0) continue;
    if (sector.Record == 0 || sector.Head > 1) {
      return Refuse(error, "a sector's ID (cylinder " + std::to_string(sector.Cylinder) + ", head " +
                               std::to_string(sector.Head) + ", sector " + std::to_string(sector.Record) +
                               ") is not one of an MS-DOS disk");
    }
    if (size != 0 && sector.Size != size) {
      return Refuse(error, "its sectors are of " + std::to_string(size) + " and " + std::to_string(sector.Size) +
                               " bytes, not all of one size");
    }
    size = sector.Size;
    cylinders = std::max(cylinders, sector.Cylinder + 1u);
    heads = std::max(heads, sector.Head + 1u);
    perTrack = std::max(perTrack, unsigned{sector.Record});
  }
  if (size == 0) return Refuse(error, "it holds no sector data");
  std::uint64_t slots = std::uint64_t{cylinders} * heads * perTrack;
  if (slots * size > budget) return Refuse(error, "it would unwrap to more than a floppy image may hold");
  flat.SectorSize = size;
  flat.Bytes.assign(slots * size, 0);
  std::vector<bool> placed(slots);
  for (const SectorRef& sector : sectors) {
    if (sector.Size == 0) continue;
    std::size_t slot = (std::size_t{sector.Cylinder} * heads + sector.Head) * perTrack + sector.Record - 1;
    if (placed[slot]) continue;
    placed[slot] = true;
    std::copy_n(disk.begin() + sector.At, size, flat.Bytes.begin() + slot * size);
  }
  return true;
}

}  // namespace

bool LooksLikeD88(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
  if (fileSize > MaxFloppyImageBytes || head.size() < ShortTableEnd) return false;
  if (std::find(std::begin(MediaTypes), std::end(MediaTypes), head[MediaAt]) == std::end(MediaTypes)) return false;
  std::uint32_t diskSize = Le32(head, DiskSizeAt);
  if (diskSize < ShortTableEnd || diskSize > fileSize) return false;
  std::vector<std::uint32_t> offsets;
  std::string error;
  return ReadTrackTable(head, diskSize, offsets, error);
}

bool UnwrapD88(std::span<const std::uint8_t> file, std::vector<FlatDisk>& disks, std::string& error) {
  std::uint64_t budget = MaxFloppyImageBytes;
  for (std::size_t at = 0, number = 1; at < file.size(); ++number) {
    std::span<const std::uint8_t> rest = file.subspan(at);
    std::string where = "disk " + std::to_string(number) + " of the D88 file: ";
    if (rest.size() < ShortTableEnd) {
      return Refuse(error, where + "its " + std::to_string(rest.size()) + " bytes are too few for a D88 header");
    }
    std::uint32_t diskSize = Le32(rest, DiskSizeAt);
    if (diskSize < ShortTableEnd || diskSize > rest.size()) {
      return Refuse(error, where + "its header gives a size of " + std::to_string(diskSize) + " bytes, where " +
                               std::to_string(rest.size()) + " remain in the file");
    }
    std::span<const std::uint8_t> disk = rest.first(diskSize);
    std::vector<SectorRef> sectors;
    FlatDisk flat;
    if (!ReadSectors(disk, sectors, error) || !FlattenSectors(disk, sectors, budget, flat, error)) {
      error = where + error;
      return false;
    }
    budget -= flat.Bytes.size();
    disks.push_back(std::move(flat));
    at += diskSize;
  }
  return true;
}
