/*
 * Works out where the FAT, root folder and data clusters of a floppy volume lie. The basic fields
 * come from ReadBootSectorBpb or, failing that, from InferLayoutFromSize; CompleteFatLayout then
 * derives counts and offsets from them and must run before clusters are read. RawImageSectorSize
 * and LooksLikeRawFloppy use the same BPB test and format table to judge an image without building
 * a full layout.
 */
#include "host/disk/fat_layout.h"

#include "host/disk/disk_bytes.h"

namespace {

// BPB fields of the boot sector.
constexpr std::size_t BytesPerSectorAt = 0x0B, SectorsPerClusterAt = 0x0D, ReservedSectorsAt = 0x0E,
                      FatCountAt = 0x10, RootEntriesAt = 0x11, TotalSectors16At = 0x13, MediaAt = 0x15,
                      SectorsPerFatAt = 0x16, TotalSectors32At = 0x20, BpbBytes = 0x24;
constexpr std::uint8_t ShortJump = 0xEB, NearJump = 0xE9;
constexpr std::uint32_t DirectoryEntryBytes = 32;
// Below these cluster counts a volume's FAT has 12-bit, then 16-bit entries.
constexpr std::uint32_t Fat16MinClusters = 4085, Fat32MinClusters = 65525;

// The floppy formats a disk without a BPB is known by: each has one reserved
// sector and two FATs.
struct KnownFloppy {
  std::uint32_t Bytes;
  unsigned SectorSize, SectorsPerCluster, RootEntries, SectorsPerFat;
  std::uint8_t Media;
};
// No two rows share a size, so the size alone picks the row. The media byte could not: 0xF9 and
// 0xFE each stand in two rows, and it serves only to confirm the choice.
constexpr KnownFloppy KnownFloppies[] = {
    {1261568, 1024, 1, 192, 2, 0xFE},  // 2HD 1232 KB: 77 cylinders, 2 heads, 8 sectors of 1024 bytes
    {1474560, 512, 1, 224, 9, 0xF0},   // 2HD 1.44 MB: 80 x 2 x 18
    {1228800, 512, 1, 224, 7, 0xF9},   // 2HD 1.2 MB: 80 x 2 x 15
    {737280, 512, 2, 112, 3, 0xF9},    // 2DD 720 KB: 80 x 2 x 9
    {655360, 512, 2, 112, 2, 0xFB},    // 2DD 640 KB: 80 x 2 x 8
    {368640, 512, 2, 112, 2, 0xFD},    // 2D 360 KB: 40 x 2 x 9
    {327680, 512, 2, 112, 1, 0xFF},    // 2D 320 KB: 40 x 2 x 8
    {184320, 512, 1, 64, 2, 0xFC},     // 1D 180 KB: 40 x 1 x 9
    {163840, 512, 1, 64, 1, 0xFE},     // 1D 160 KB: 40 x 1 x 8
};

const KnownFloppy* KnownFloppyOfSize(std::uint64_t bytes) {
  for (const KnownFloppy& known : KnownFloppies) {
    if (known.Bytes == bytes) return &known;
  }
  return nullptr;
}

std::uint64_t CeilDivide(std::uint64_t value, std::uint64_t by) { return (value + by - 1) / by; }

}  // namespace

bool ReadBootSectorBpb(std::span<const std::uint8_t> bootSector, FatVolume& volume) {
  if (bootSector.size() < BpbBytes) return false;
  // The fields go into a local first, so a refused boot sector leaves the caller's volume as it
  // was. On success the assignment replaces the whole volume, fields outside the BPB included.
  FatVolume read;
  read.BytesPerSector = Le16(bootSector, BytesPerSectorAt);
  read.SectorsPerCluster = bootSector[SectorsPerClusterAt];
  read.ReservedSectors = Le16(bootSector, ReservedSectorsAt);
  read.FatCount = bootSector[FatCountAt];
  read.RootEntryCount = Le16(bootSector, RootEntriesAt);
  read.TotalSectors = Le16(bootSector, TotalSectors16At);
  // A 16-bit count of zero means that the sector count is in the 32-bit field.
  if (read.TotalSectors == 0) read.TotalSectors = Le32(bootSector, TotalSectors32At);
  read.Media = bootSector[MediaAt];
  read.SectorsPerFat = Le16(bootSector, SectorsPerFatAt);
  // These limits also protect later arithmetic: CompleteFatLayout divides by the sector size and
  // by the sectors per cluster. A FAT32 boot sector fails here, as its root entry count and 16-bit
  // FAT size are zero.
  bool plausible = IsPowerOfTwo(read.BytesPerSector) && read.BytesPerSector >= 128 && read.BytesPerSector <= 4096 &&
                   IsPowerOfTwo(read.SectorsPerCluster) && read.SectorsPerCluster <= 128 &&
                   read.ReservedSectors >= 1 && read.FatCount >= 1 && read.FatCount <= 4 &&
                   read.RootEntryCount >= 1 && read.SectorsPerFat >= 1 && read.TotalSectors >= 1 &&
                   read.Media >= 0xF0;
  if (!plausible) return false;
  read.FromBootSector = true;
  volume = read;
  return true;
}

// The first two FAT entries are reserved. With media byte F9h a 12-bit FAT begins with FF9h and
// FFFh, stored as F9 FF FF. Bytes too short to reach the offset give false.
bool FatStartsWithMedia(std::span<const std::uint8_t> bytes, std::uint64_t offset, std::uint8_t media) {
  return Inside(bytes.size(), offset, 3) && bytes[offset] == media && bytes[offset + 1] == 0xFF &&
         bytes[offset + 2] == 0xFF;
}

bool InferLayoutFromSize(std::span<const std::uint8_t> disk, unsigned sectorSize, FatVolume& volume) {
  const KnownFloppy* known = KnownFloppyOfSize(disk.size());
  if (known == nullptr || known->SectorSize != sectorSize) return false;
  // With one reserved sector, the first FAT starts exactly one sector into the disk. Nothing is
  // written to volume until this last test has passed.
  if (!FatStartsWithMedia(disk, known->SectorSize, known->Media)) return false;
  volume.BytesPerSector = known->SectorSize;
  volume.SectorsPerCluster = known->SectorsPerCluster;
  volume.ReservedSectors = 1;
  volume.FatCount = 2;
  volume.RootEntryCount = known->RootEntries;
  volume.SectorsPerFat = known->SectorsPerFat;
  volume.TotalSectors = known->Bytes / known->SectorSize;
  volume.Media = known->Media;
  volume.FromBootSector = false;
  return true;
}

// For the 1.44 MB format: 14 root sectors, 18 FAT sectors and 1 reserved put the data at sector
// 33, leaving 2847 clusters of one sector and so 12-bit entries. The FAT then starts at byte 512,
// the root at 9728 and the data at 16896. The sector size and sectors per cluster must not be
// zero.
bool CompleteFatLayout(FatVolume& volume, std::uint64_t diskBytes, std::string& error) {
  const std::uint64_t sector = volume.BytesPerSector;
  std::uint64_t rootSectors = CeilDivide(std::uint64_t{volume.RootEntryCount} * DirectoryEntryBytes, sector);
  std::uint64_t fatSectors = std::uint64_t{volume.FatCount} * volume.SectorsPerFat;
  std::uint64_t dataStart = volume.ReservedSectors + fatSectors + rootSectors;
  // This must come before the subtraction below, which is unsigned and would wrap to a huge
  // cluster count.
  if (dataStart >= volume.TotalSectors) return Refuse(error, "its boot sector leaves no room for data clusters");
  std::uint64_t clusters = (volume.TotalSectors - dataStart) / volume.SectorsPerCluster;
  if (clusters == 0) return Refuse(error, "its boot sector leaves no room for data clusters");
  if (clusters >= Fat32MinClusters) return Refuse(error, "it is a FAT32 volume, not a floppy's FAT12 or FAT16");
  volume.ClusterCount = static_cast<std::uint32_t>(clusters);
  volume.FatBits = clusters < Fat16MinClusters ? 12 : 16;
  // Cluster numbers start at 2, so the FAT has two entries more than there are clusters. The 2849
  // entries of a 1.44 MB disk need 4274 bytes, and its FAT of 9 sectors has 4608.
  std::uint64_t fatEntries = clusters + 2;
  std::uint64_t fatBytesNeeded = volume.FatBits == 12 ? CeilDivide(fatEntries * 3, 2) : fatEntries * 2;
  if (fatBytesNeeded > std::uint64_t{volume.SectorsPerFat} * sector) {
    return Refuse(error, "its FAT of " + std::to_string(volume.SectorsPerFat) + " sectors is too small for its " +
                             std::to_string(clusters) + " clusters");
  }
  std::uint64_t volumeBytes = std::uint64_t{volume.TotalSectors} * sector;
  if (volumeBytes > diskBytes) {
    return Refuse(error, "the image is cut short: it holds " + std::to_string(diskBytes) +
                             " bytes of the " + std::to_string(volumeBytes) + " its boot sector describes");
  }
  // The offsets and ClusterBytes are set only after every check; ClusterCount and FatBits may
  // already have changed when a later check refuses the volume.
  volume.FatOffset = volume.ReservedSectors * sector;
  volume.RootOffset = volume.FatOffset + fatSectors * sector;
  volume.DataOffset = dataStart * sector;
  volume.ClusterBytes = static_cast<std::uint32_t>(volume.SectorsPerCluster * sector);
  return true;
}

unsigned RawImageSectorSize(std::span<const std::uint8_t> image) {
  FatVolume volume;
  if (ReadBootSectorBpb(image, volume)) return volume.BytesPerSector;
  if (const KnownFloppy* known = KnownFloppyOfSize(image.size())) return known->SectorSize;
  return 512;
}

bool LooksLikeRawFloppy(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
  if (fileSize > MaxFloppyImageBytes) return false;
  FatVolume volume;
  if (ReadBootSectorBpb(head, volume)) {
    bool jumps = head[0] == ShortJump || head[0] == NearJump;
    // Here head must reach three bytes into the FAT, or the answer is false. A plausible BPB
    // settles the matter either way: the size table is not tried after it.
    return jumps || FatStartsWithMedia(head, std::uint64_t{volume.ReservedSectors} * volume.BytesPerSector,
                                       volume.Media);
  }
  const KnownFloppy* known = KnownFloppyOfSize(fileSize);
  return known != nullptr && FatStartsWithMedia(head, known->SectorSize, known->Media);
}
