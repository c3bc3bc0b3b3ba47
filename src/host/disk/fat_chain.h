// Cluster chains of a FAT volume whose layout CompleteFatLayout checked.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/disk/disk_image.h"

// Collects the clusters of the chain from first, at most limit of them,
// stopping early at its end mark. A cluster outside the volume, a free or
// bad cluster, or one already marked in seen (a loop, or a cluster of
// another chain that shares seen) is a refusal. Every cluster taken is
// marked in seen, which has ClusterCount + 2 places.
bool FollowChain(const FlatDisk& disk, const FatVolume& volume, std::uint32_t first, std::uint64_t limit,
                 std::vector<bool>& seen, std::vector<std::uint32_t>& clusters, std::string& error);

// The bytes of a data cluster; empty when they lie outside the disk.
std::span<const std::uint8_t> ClusterData(const FlatDisk& disk, const FatVolume& volume, std::uint32_t cluster);
