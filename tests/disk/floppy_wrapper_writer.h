// .FDI and .D88 files written around a flat floppy image, for the disk tests.
#pragma once

#include <cstdint>
#include <vector>

struct FloppyGeometry {
  unsigned Cylinders = 77, Heads = 2, SectorsPerTrack = 8, SectorSize = 1024;
};

// The header of eight fields, padded to headerSize bytes, then the sectors.
std::vector<std::uint8_t> WrapInFdi(const std::vector<std::uint8_t>& flat, const FloppyGeometry& geometry,
                                    std::uint32_t headerSize = 4096);

struct D88Sector {
  std::uint8_t Cylinder = 0, Head = 0, Record = 1;
  std::vector<std::uint8_t> Data;
};

struct D88Options {
  bool ShortTrackTable = false;    // 160 entries, as older files have, instead of 164
  bool InterleavedSectors = true;  // each track's sectors stored in the order 1, 3, 5, ..., 2, 4, ...
  std::uint8_t Media = 0x20;       // 2HD
  int LeftOutTrack = -1;           // a track the file does not hold (its offset 0)
  int SectorLeftOutOfTrack = -1;   // a track that lacks its last sector
  bool TracksLastFirst = false;    // the tracks stored in the file from the last one back
};

// One disk of a .D88 file: its header, track table and the tracks given.
std::vector<std::uint8_t> D88Disk(const std::vector<std::vector<D88Sector>>& tracks, const D88Options& options = {});
// The flat image's sectors as one D88 disk.
std::vector<std::uint8_t> WrapInD88(const std::vector<std::uint8_t>& flat, const FloppyGeometry& geometry,
                                    const D88Options& options = {});

// A track's offset in a D88 disk, from its track table.
std::uint32_t D88TrackOffset(const std::vector<std::uint8_t>& disk, unsigned track);
