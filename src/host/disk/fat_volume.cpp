// The directory tree of a FAT volume: the root's fixed region, then each
// folder's cluster chain, breadth first, so that a folder's entry comes
// before its contents.
#include "host/disk/disk_bytes.h"
#include "host/disk/disk_image.h"
#include "host/disk/fat_chain.h"
#include "host/disk/fat_layout.h"

namespace {

constexpr std::size_t SlotBytes = 32, NameAt = 0, BaseBytes = 8, ExtensionAt = 8, ExtensionBytes = 3,
                      AttributesAt = 11, FirstClusterAt = 26, SizeAt = 28;
constexpr std::uint8_t EndMark = 0x00, DeletedMark = 0xE5, KanjiE5Mark = 0x05;
constexpr std::uint8_t VolumeLabelBit = 0x08, DirectoryBit = 0x10;  // a long-name slot carries the label bit too
// DOS reaches no deeper: its current folder is a path of at most 64 bytes.
constexpr std::size_t MaxFolderDepth = 32;

enum class SlotKind { End, Skip, Entry };

std::string Trimmed(const std::uint8_t* bytes, std::size_t count) {
  while (count > 0 && bytes[count - 1] == ' ') --count;
  return std::string(reinterpret_cast<const char*>(bytes), count);
}

// One 32-byte directory slot: the end of the folder, a slot that names no
// file (deleted, a volume label, a long-name part, "." and ".."), or an entry.
SlotKind ReadSlot(std::span<const std::uint8_t> slot, FatEntry& entry) {
  std::uint8_t first = slot[NameAt];
  if (first == EndMark) return SlotKind::End;
  if (first == DeletedMark || first == '.' || first == ' ') return SlotKind::Skip;
  std::uint8_t attributes = slot[AttributesAt];
  if (attributes & VolumeLabelBit) return SlotKind::Skip;
  std::string name = Trimmed(&slot[NameAt], BaseBytes);
  if (first == KanjiE5Mark) name[0] = static_cast<char>(DeletedMark);
  std::string extension = Trimmed(&slot[ExtensionAt], ExtensionBytes);
  if (!extension.empty()) name += "." + extension;
  entry.Components = {std::move(name)};
  entry.IsDirectory = (attributes & DirectoryBit) != 0;
  entry.FirstCluster = Le16(slot, FirstClusterAt);
  entry.Size = entry.IsDirectory ? 0 : Le32(slot, SizeAt);
  return SlotKind::Entry;
}

struct DirectoryWalk {
  const FlatDisk& Disk;
  FatVolume& Volume;
  std::size_t MaxEntries;
  std::vector<bool> Seen;  // clusters that belong to a folder already read
  std::string& Error;
};

// Adds the entries of one folder's bytes, whose path is parent; false once
// the volume holds more than it may.
bool ReadSlots(DirectoryWalk& walk, std::span<const std::uint8_t> bytes, const std::vector<std::string>& parent,
               bool& ended) {
  for (std::size_t at = 0; at + SlotBytes <= bytes.size(); at += SlotBytes) {
    FatEntry entry;
    SlotKind kind = ReadSlot(bytes.subspan(at, SlotBytes), entry);
    if (kind == SlotKind::End) {
      ended = true;
      return true;
    }
    if (kind == SlotKind::Skip) continue;
    if (walk.Volume.Entries.size() >= walk.MaxEntries) {
      return Refuse(walk.Error, "it holds more than " + std::to_string(walk.MaxEntries) + " files and folders");
    }
    entry.Components.insert(entry.Components.begin(), parent.begin(), parent.end());
    walk.Volume.Entries.push_back(std::move(entry));
  }
  return true;
}

bool ReadSubfolder(DirectoryWalk& walk, std::size_t folder) {
  std::vector<std::string> path = walk.Volume.Entries[folder].Components;
  if (path.size() > MaxFolderDepth) {
    return Refuse(walk.Error, "its folders nest deeper than " + std::to_string(MaxFolderDepth) +
                                  " levels, more than DOS can reach");
  }
  std::vector<std::uint32_t> clusters;
  if (!FollowChain(walk.Disk, walk.Volume, walk.Volume.Entries[folder].FirstCluster, walk.Volume.ClusterCount,
                   walk.Seen, clusters, walk.Error)) {
    walk.Error = "a folder is damaged: " + walk.Error;
    return false;
  }
  bool ended = false;
  for (std::uint32_t cluster : clusters) {
    std::span<const std::uint8_t> data = ClusterData(walk.Disk, walk.Volume, cluster);
    if (data.empty()) return Refuse(walk.Error, "a folder lies beyond the end of the image");
    if (!ReadSlots(walk, data, path, ended)) return false;
    if (ended) break;
  }
  return true;
}

}  // namespace

bool ReadFatVolume(const FlatDisk& disk, FatVolume& volume, std::string& error, std::size_t maxEntries) {
  volume = FatVolume{};
  std::span<const std::uint8_t> bytes(disk.Bytes);
  if (!ReadBootSectorBpb(bytes, volume) && !InferLayoutFromSize(bytes, disk.SectorSize, volume)) {
    return Refuse(error,
                  "it holds no FAT volume: no boot sector with a BPB, and not a floppy of a known size with its "
                  "media byte");
  }
  if (!CompleteFatLayout(volume, bytes.size(), error)) return false;
  DirectoryWalk walk{disk, volume, maxEntries, std::vector<bool>(volume.ClusterCount + 2), error};
  bool ended = false;
  std::uint64_t rootBytes = std::uint64_t{volume.RootEntryCount} * SlotBytes;
  if (!ReadSlots(walk, bytes.subspan(volume.RootOffset, rootBytes), {}, ended)) return false;
  for (std::size_t i = 0; i < volume.Entries.size(); ++i) {
    if (volume.Entries[i].IsDirectory && !ReadSubfolder(walk, i)) return false;
  }
  return true;
}
