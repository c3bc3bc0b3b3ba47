// The .FDI and .D88 files that wrap a floppy's sectors.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/disk/disk_image.h"

// The header of an .FDI file: eight little-endian 32-bit fields (zero, disk
// type, header size, data size, sector size, sectors per track, heads,
// cylinders), the raw sectors after the header.
struct FdiHeader {
  std::uint32_t HeaderSize = 0, DataSize = 0, SectorSize = 0, SectorsPerTrack = 0, Heads = 0, Cylinders = 0;
};

// Reads the header from the first bytes of an .FDI file of fileSize bytes and
// checks that its geometry matches its data and that both fit in the file.
bool ReadFdiHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize, FdiHeader& header,
                   std::string& error);
bool UnwrapFdi(std::span<const std::uint8_t> file, std::vector<FlatDisk>& disks, std::string& error);

// Whether head (the first bytes of a file of fileSize bytes) starts a .D88
// file: a known media type, a disk size within the file and a track table of
// 164 or 160 entries whose tracks lie in the disk.
bool LooksLikeD88(std::span<const std::uint8_t> head, std::uint64_t fileSize);
// Unwraps every disk of a .D88 file, at most MaxFloppyImageBytes in all.
bool UnwrapD88(std::span<const std::uint8_t> file, std::vector<FlatDisk>& disks, std::string& error);
