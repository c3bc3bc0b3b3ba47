// A file of a FAT volume, read along its cluster chain.
#include <algorithm>

#include "host/disk/disk_bytes.h"
#include "host/disk/disk_image.h"
#include "host/disk/fat_chain.h"

// Works out how many clusters the size needs, collects at most that many from the chain, then
// joins their data. Every refusal leaves bytes empty. Because seen starts fresh for each call, it
// catches a loop within this file, not clusters shared with another one.
bool ReadFatFile(const FlatDisk& disk, const FatVolume& volume, const FatEntry& entry, std::string& bytes,
                 std::string& error, std::size_t maxSize) {
  bytes.clear();
  if (entry.IsDirectory) return Refuse(error, "it is a folder, not a file");
  if (entry.Size > maxSize) {
    return Refuse(error, "it is " + std::to_string(entry.Size) + " bytes long, more than the " +
                             std::to_string(maxSize) + " a file may have here");
  }
  // This return comes before the chain is looked at, since FollowChain would refuse a first
  // cluster of 0.
  if (entry.Size == 0) return true;
  if (volume.ClusterBytes == 0) return Refuse(error, "its volume was not read");
  // Rounds up: 1025 bytes in clusters of 1024 need 2. The zero test above keeps this from dividing
  // by zero.
  std::uint64_t needed = (std::uint64_t{entry.Size} + volume.ClusterBytes - 1) / volume.ClusterBytes;
  if (needed > volume.ClusterCount) {
    return Refuse(error, "its size of " + std::to_string(entry.Size) + " bytes is larger than the whole volume");
  }
  std::vector<bool> seen(volume.ClusterCount + 2);
  std::vector<std::uint32_t> clusters;
  if (!FollowChain(disk, volume, entry.FirstCluster, needed, seen, clusters, error)) return false;
  if (clusters.size() < needed) {
    return Refuse(error, "its size of " + std::to_string(entry.Size) + " bytes runs past the end of its chain of " +
                             std::to_string(clusters.size()) + " clusters");
  }
  bytes.reserve(entry.Size);
  for (std::uint32_t cluster : clusters) {
    std::span<const std::uint8_t> data = ClusterData(disk, volume, cluster);
    if (data.empty()) {
      bytes.clear();
      return Refuse(error, "it lies beyond the end of the image");
    }
    // Only the file's own bytes are taken from its last cluster: for 1025 bytes, 1024 and then 1.
    std::size_t take = std::min<std::size_t>(data.size(), entry.Size - bytes.size());
    bytes.append(reinterpret_cast<const char*>(data.data()), take);
  }
  return true;
}
