/*
 * Wraps a flat sector image as the bytes of an FDI or a D88 file. The FDI path puts a header in
 * front and appends the image unchanged. The D88 path cuts the image into lists of sectors per
 * track, which D88Disk then writes out behind a header and a table of offsets. Table entries and
 * the total size are filled in as the vector grows, because they are known only then.
 */
#include "disk/floppy_wrapper_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "disk/fat_image_writer.h"

namespace {

// Finds the smallest code for which 128 << code reaches the size: 1024 gives 3, and 0 gives 0. A
// size between two powers is rounded up, so 1000 also gives 3.
std::uint8_t SizeCode(std::size_t sectorSize) {
  std::uint8_t code = 0;
  while ((std::size_t{128} << code) < sectorSize) ++code;
  return code;
}

std::vector<unsigned> RecordOrder(unsigned perTrack, bool interleaved) {
  std::vector<unsigned> order;
  // Without interleaving this pass already takes every record, so the second pass must be skipped.
  // Nine interleaved records come out as 1, 3, 5, 7, 9, 2, 4, 6, 8.
  for (unsigned r = 1; r <= perTrack; r += interleaved ? 2 : 1) order.push_back(r);
  if (interleaved) {
    for (unsigned r = 2; r <= perTrack; r += 2) order.push_back(r);
  }
  return order;
}

}  // namespace

std::vector<std::uint8_t> WrapInFdi(const std::vector<std::uint8_t>& flat, const FloppyGeometry& geometry,
                                    std::uint32_t headerSize) {
  // The last field ends at byte 32, so headerSize must be at least that.
  std::vector<std::uint8_t> file(headerSize, 0);
  PutLe(file, 4, 0x90, 4);  // disk type: 2HD
  PutLe(file, 8, headerSize, 4);
  PutLe(file, 12, static_cast<std::uint32_t>(flat.size()), 4);
  PutLe(file, 16, geometry.SectorSize, 4);
  PutLe(file, 20, geometry.SectorsPerTrack, 4);
  PutLe(file, 24, geometry.Heads, 4);
  PutLe(file, 28, geometry.Cylinders, 4);
  file.insert(file.end(), flat.begin(), flat.end());
  return file;
}

std::vector<std::uint8_t> D88Disk(const std::vector<std::vector<D88Sector>>& tracks, const D88Options& options) {
  const std::size_t tableEnd = options.ShortTrackTable ? 0x2A0 : 0x2B0;
  // Entries of four bytes start at 0x20, so the short table holds (0x2A0 - 0x20) / 4 = 160.
  if (tracks.size() > (tableEnd - 0x20) / 4) throw std::logic_error("more tracks than the table holds");
  std::vector<std::uint8_t> disk(tableEnd, 0);
  const std::string name = "PXAVU";
  std::copy(name.begin(), name.end(), disk.begin());
  disk[0x1B] = options.Media;
  for (std::size_t n = 0; n < tracks.size(); ++n) {
    // Only the storage order turns round; the table slot still goes by track number. Three tracks
    // are stored as 2, 1, 0.
    std::size_t track = options.TracksLastFirst ? tracks.size() - 1 - n : n;
    if (tracks[track].empty()) continue;
    // Taken before the track's first sector is appended, so the size is that sector's offset. An
    // empty track is skipped above and keeps 0.
    PutLe(disk, 0x20 + 4 * track, static_cast<std::uint32_t>(disk.size()), 4);
    for (const D88Sector& sector : tracks[track]) {
      std::size_t at = disk.size();
      disk.resize(at + 16, 0);
      disk[at] = sector.Cylinder;
      disk[at + 1] = sector.Head;
      disk[at + 2] = sector.Record;
      disk[at + 3] = SizeCode(sector.Data.size());
      // The count of sectors actually present is repeated in each sector's header: a track of
      // eight that lacks one says 7.
      PutLe(disk, at + 4, static_cast<std::uint32_t>(tracks[track].size()), 2);
      PutLe(disk, at + 14, static_cast<std::uint32_t>(sector.Data.size()), 2);
      disk.insert(disk.end(), sector.Data.begin(), sector.Data.end());
    }
  }
  PutLe(disk, 0x1C, static_cast<std::uint32_t>(disk.size()), 4);
  return disk;
}

std::vector<std::uint8_t> WrapInD88(const std::vector<std::uint8_t>& flat, const FloppyGeometry& geometry,
                                    const D88Options& options) {
  std::vector<std::vector<D88Sector>> tracks(geometry.Cylinders * geometry.Heads);
  for (std::size_t track = 0; track < tracks.size(); ++track) {
    if (static_cast<int>(track) == options.LeftOutTrack) continue;
    for (unsigned record : RecordOrder(geometry.SectorsPerTrack, options.InterleavedSectors)) {
      // This drops the highest record number, not the last one stored: of nine interleaved
      // records, 9 is stored fifth.
      if (static_cast<int>(track) == options.SectorLeftOutOfTrack && record == geometry.SectorsPerTrack) continue;
      // Records count from 1 and tracks alternate heads. With 8 sectors of 1024 bytes, track 3
      // (cylinder 1, head 1) record 2 starts at (24 + 2 - 1) * 1024 = 25600.
      std::size_t from = (track * geometry.SectorsPerTrack + record - 1) * geometry.SectorSize;
      auto start = flat.begin() + static_cast<std::ptrdiff_t>(from);
      tracks[track].push_back(D88Sector{static_cast<std::uint8_t>(track / geometry.Heads),
                                        static_cast<std::uint8_t>(track % geometry.Heads),
                                        static_cast<std::uint8_t>(record),
                                        std::vector<std::uint8_t>(start, start + geometry.SectorSize)});
    }
  }
  return D88Disk(tracks, options);
}

std::uint32_t D88TrackOffset(const std::vector<std::uint8_t>& disk, unsigned track) {
  return GetLe(disk, 0x20 + 4 * track, 4);
}
