/*
 * Turns the linked entries of a FAT into a list of clusters, and a cluster number into its bytes
 * on the disk. FollowChain decodes one entry per step and marks what it takes in the caller's
 * seen; the caller then passes each collected cluster to ClusterData. Both rely on the offsets and
 * counts of a completed layout.
 */
#include "host/disk/fat_chain.h"

#include "host/disk/disk_bytes.h"

namespace {

constexpr std::uint32_t FirstDataCluster = 2;

// The FAT's entry for cluster, false when it lies outside the disk.
bool ReadFatEntry(const FlatDisk& disk, const FatVolume& volume, std::uint32_t cluster, std::uint32_t& value) {
  std::span<const std::uint8_t> bytes(disk.Bytes);
  if (volume.FatBits == 12) {
    // A 12-bit entry takes one and a half bytes. Cluster 4 starts at byte 6 of the FAT and is the
    // low 12 bits of the pair there; cluster 5 starts in the middle of byte 7, so its pair is
    // shifted right by 4.
    std::uint64_t at = volume.FatOffset + cluster + cluster / 2;
    if (!Inside(bytes.size(), at, 2)) return false;
    std::uint32_t pair = Le16(bytes, at);
    value = cluster % 2 == 0 ? pair & 0xFFF : pair >> 4;
  } else {
    std::uint64_t at = volume.FatOffset + std::uint64_t{cluster} * 2;
    if (!Inside(bytes.size(), at, 2)) return false;
    value = Le16(bytes, at);
  }
  return true;
}

}  // namespace

bool FollowChain(const FlatDisk& disk, const FatVolume& volume, std::uint32_t first, std::uint64_t limit,
                 std::vector<bool>& seen, std::vector<std::uint32_t>& clusters, std::string& error) {
  const std::uint32_t lastCluster = volume.ClusterCount + 1;
  const std::uint32_t badMark = volume.FatBits == 12 ? 0xFF7 : 0xFFF7;
  clusters.clear();
  std::uint32_t cluster = first;
  if (cluster < FirstDataCluster || cluster > lastCluster) {
    return Refuse(error, "its chain starts at cluster " + std::to_string(cluster) +
                             ", outside the volume's clusters 2 to " + std::to_string(lastCluster));
  }
  while (clusters.size() < limit) {
    if (cluster >= seen.size() || seen[cluster]) {
      return Refuse(error, "its cluster chain loops back to cluster " + std::to_string(cluster));
    }
    seen[cluster] = true;
    clusters.push_back(cluster);
    std::uint32_t next = 0;
    // The entry of the last cluster that limit allows is read and judged too, so a chain that is
    // long enough is still refused when that entry is free, bad or outside the volume.
    if (!ReadFatEntry(disk, volume, cluster, next)) return Refuse(error, "its FAT lies beyond the end of the image");
    if (next > badMark) return true;  // the end mark
    if (next == badMark) return Refuse(error, "its cluster chain reaches a cluster marked bad");
    if (next == 0) {
      return Refuse(error, "its cluster chain reaches a free cluster after cluster " + std::to_string(cluster));
    }
    if (next < FirstDataCluster || next > lastCluster) {
      return Refuse(error, "its cluster chain leads out of the volume, to cluster " + std::to_string(next));
    }
    cluster = next;
  }
  return true;
}

std::span<const std::uint8_t> ClusterData(const FlatDisk& disk, const FatVolume& volume, std::uint32_t cluster) {
  std::uint64_t at = volume.DataOffset + std::uint64_t{cluster - FirstDataCluster} * volume.ClusterBytes;
  // For clusters 0 and 1 the subtraction above wraps around, so this test has to come before at is
  // used.
  if (cluster < FirstDataCluster || !Inside(disk.Bytes.size(), at, volume.ClusterBytes)) return {};
  return std::span<const std::uint8_t>(disk.Bytes).subspan(at, volume.ClusterBytes);
}
