// Floppy disk images read from memory: recognised by their content, unwrapped
// from an .FDI or .D88 file into plain sectors, and the files of the FAT12 or
// FAT16 volume on them listed and read. Every length, offset and cluster
// chain is checked against the image: a fault is a refusal with a sentence a
// user can read, never a read outside the image, a hang or unbounded memory.
// Names stay the raw bytes of the directory (Shift-JIS on Japanese disks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class DiskImageKind { None, RawFloppy, Fdi, D88, CdRaw2352 };

// The largest floppy image file taken, and the most bytes its disks unwrap
// to in all: floppies hold at most a few MB.
constexpr std::uint64_t MaxFloppyImageBytes = 16u << 20;
// How many of a file's first bytes RecogniseDiskImage wants to see.
constexpr std::size_t DiskImageHeadBytes = 4096;

// Recognises a disk image by its content and size, never by its extension:
// head is the file's first DiskImageHeadBytes bytes (all of it when shorter).
// A floppy image larger than MaxFloppyImageBytes is None.
DiskImageKind RecogniseDiskImage(std::span<const std::uint8_t> head, std::uint64_t fileSize);

// A floppy image unwrapped: its sectors in linear order (cylinder, head,
// sector), all of one size.
struct FlatDisk {
  std::vector<std::uint8_t> Bytes;
  unsigned SectorSize = 512;
};

// Unwraps a RawFloppy, Fdi or D88 file (kind as recognised) into disks; a .D88
// file may hold several disks, one FlatDisk each. In a .D88 disk a sector or
// track missing from the file reads as zeros. False with error set when the
// file is not what kind says or breaks its own layout.
bool UnwrapFloppyImage(std::span<const std::uint8_t> file, DiskImageKind kind, std::vector<FlatDisk>& disks,
                       std::string& error);

// One file or folder of a FAT volume.
struct FatEntry {
  // The raw 8.3 name bytes of each level, "NAME.EXT" (padding blanks removed,
  // no dot when the extension is empty; a first byte stored as 05h is E5h).
  std::vector<std::string> Components;
  bool IsDirectory = false;
  std::uint32_t Size = 0;
  std::uint32_t FirstCluster = 0;
};

// A FAT12 or FAT16 volume: its layout, from the boot sector or inferred from
// the image size and the media byte, and every file and folder on it (a
// folder's entry before its contents).
struct FatVolume {
  unsigned BytesPerSector = 512;
  unsigned SectorsPerCluster = 1;
  unsigned ReservedSectors = 1;
  unsigned FatCount = 2;
  unsigned RootEntryCount = 0;
  unsigned SectorsPerFat = 0;
  std::uint32_t TotalSectors = 0;
  std::uint8_t Media = 0;
  bool FromBootSector = false;  // false: a disk without a BPB, known by its size
  unsigned FatBits = 12;        // 12 or 16
  std::uint32_t ClusterCount = 0;  // data clusters, numbered 2 to ClusterCount + 1
  std::uint64_t FatOffset = 0, RootOffset = 0, DataOffset = 0;  // byte offsets in the disk
  std::uint32_t ClusterBytes = 0;
  std::vector<FatEntry> Entries;
};

// Reads the volume's layout and its whole directory tree, at most maxEntries
// files and folders (more is a refusal).
bool ReadFatVolume(const FlatDisk& disk, FatVolume& volume, std::string& error, std::size_t maxEntries);

// Reads a file of the volume into bytes; a file larger than maxSize is a
// refusal, as is a chain that loops, leaves the volume or ends before the
// file's size (bytes are then empty).
bool ReadFatFile(const FlatDisk& disk, const FatVolume& volume, const FatEntry& entry, std::string& bytes,
                 std::string& error, std::size_t maxSize);
