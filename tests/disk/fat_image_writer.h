// FAT floppy images written by code for the disk tests and the benchmark: a
// boot sector with its BPB (or none), the FATs, the root folder, subfolders
// with "." and "..", and each file's clusters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FatImageLayout {
  unsigned BytesPerSector = 512;
  unsigned SectorsPerCluster = 1;
  unsigned ReservedSectors = 1;
  unsigned FatCount = 2;
  unsigned RootEntries = 224;
  unsigned SectorsPerFat = 9;
  std::uint32_t TotalSectors = 2880;
  std::uint8_t Media = 0xF0;
  unsigned SectorsPerTrack = 18, Heads = 2;
  bool WithBpb = true;        // false: a boot sector of zeros, as on disks that carry no BPB
  bool ChainsDownward = false;  // clusters handed out from the last one down, so that no chain ascends
  bool WithSkippedSlots = true;  // a volume label, a deleted entry and a long-name slot in the root
};

// The usual formats: 2HD 1232 KB (77 x 2 x 8 sectors of 1024 bytes, media
// FEh), 2HD 1.44 MB and 1.2 MB, 2DD 720 KB and 640 KB.
FatImageLayout Layout1232K();
FatImageLayout Layout1440K();
FatImageLayout Layout1200K();
FatImageLayout Layout720K();
FatImageLayout Layout640K();
// A small volume of its own geometry (a few dozen KB), for fuzz seeds and hostile cases.
FatImageLayout SmallLayout(unsigned bytesPerSector);

struct FatImageItem {
  std::vector<std::string> Path;  // raw name bytes per level, "NAME.EXT"; parents listed before their contents
  std::string Bytes;              // a file's content
  bool IsDirectory = false;
};

struct FatImage {
  std::vector<std::uint8_t> Bytes;
  FatImageLayout Layout;
  std::vector<std::uint32_t> FirstClusters;  // of each item, in the order given
  std::vector<std::size_t> SlotOffsets;      // of each item's directory slot in Bytes
  std::uint64_t FatOffset = 0, DataOffset = 0;
  std::uint32_t ClusterBytes = 0, ClusterCount = 0;
};

FatImage WriteFatImage(const FatImageLayout& layout, const std::vector<FatImageItem>& items);

// "NAME.EXT" as the eleven blank-padded bytes of a directory slot (a first
// byte E5h stored as 05h).
std::string SlotName(const std::string& name);

// Little-endian fields of the bytes the writers build.
void PutLe(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, unsigned count);
std::uint32_t GetLe(const std::vector<std::uint8_t>& bytes, std::size_t at, unsigned count);

// Sets a cluster's entry in every FAT copy.
void SetFatEntry(FatImage& image, std::uint32_t cluster, std::uint32_t value);
// The FAT's entry of a cluster, from the first copy.
std::uint32_t FatEntryValue(const FatImage& image, std::uint32_t cluster);
// Overwrites a little-endian field of an item's directory slot.
void PatchSlot(FatImage& image, std::size_t item, std::size_t fieldAt, std::uint32_t value, unsigned bytes);
