// The layout of a FAT volume: from the BPB of its boot sector, or, for a disk
// that carries none, from the table of known floppy formats by its size and
// the media byte at the start of its FAT.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/disk/disk_image.h"

// Sets volume to the BPB fields of a boot sector (nothing else filled in);
// false, with volume untouched, when they are not a plausible BPB.
bool ReadBootSectorBpb(std::span<const std::uint8_t> bootSector, FatVolume& volume);

// Fills the BPB fields for a disk without a BPB, known by its size and
// sector size, when its FAT starts with the format's media byte.
bool InferLayoutFromSize(std::span<const std::uint8_t> disk, unsigned sectorSize, FatVolume& volume);

// Whether bytes hold a FAT's first entries at offset: the media byte, then FFh FFh.
bool FatStartsWithMedia(std::span<const std::uint8_t> bytes, std::uint64_t offset, std::uint8_t media);

// Derives the offsets, the cluster count and the FAT type from the BPB
// fields, and checks that the FAT describes every cluster and that the
// volume fits in a disk of diskBytes.
bool CompleteFatLayout(FatVolume& volume, std::uint64_t diskBytes, std::string& error);

// The sector size of a plain sector dump: its BPB's, or that of the known
// format of its size, else 512.
unsigned RawImageSectorSize(std::span<const std::uint8_t> image);

// Whether head (the first bytes of a file of fileSize bytes) starts a plain
// FAT floppy dump: a plausible BPB after a jump instruction or before the
// media byte, or a known format's size with its media byte.
bool LooksLikeRawFloppy(std::span<const std::uint8_t> head, std::uint64_t fileSize);
