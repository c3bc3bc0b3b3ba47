/*
 * Builds a FAT12 or FAT16 volume in memory from a layout and a list of items, and lets tests read
 * or damage it afterwards. WriteFatImage works out where the areas lie, collects the contents of
 * each folder, allocates clusters and copies file data, and writes the folder slots last, when all
 * first clusters are known. The offsets it stores in the FatImage are what SetFatEntry,
 * FatEntryValue and PatchSlot rely on. A folder must come before its contents in the list; items
 * that do not fit throw.
 */
#include "disk/fat_image_writer.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::size_t SlotBytes = 32;
constexpr std::uint8_t FileAttributes = 0x20, FolderAttributes = 0x10, LabelAttributes = 0x08,
                       LongNameAttributes = 0x0F;

// Exactly 11 bytes, the width of the name field in a slot and of the label in the boot sector.
const std::string VolumeLabel = "PXAVU DISK ";

// The checksum that ties a long name to its short one: rotate right by one bit, then add the next
// byte. A sum of 41h rotates to A0h before the addition. It runs over the padded 11-byte form, not
// over the name with its dot.
std::uint8_t ShortNameChecksum(const std::string& slotName) {
  std::uint8_t sum = 0;
  for (char c : slotName) sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + static_cast<std::uint8_t>(c));
  return sum;
}

// A folder while the image is being built. The root keeps Clusters empty, since its slots lie in a
// fixed area; a ParentCluster of 0 means that the parent is the root.
struct Folder {
  std::vector<std::string> Path;
  std::uint32_t Cluster = 0;  // 0 for the root
  std::uint32_t ParentCluster = 0;
  std::vector<std::size_t> Items;  // its contents, as indices of the items
  std::vector<std::uint32_t> Clusters;
};

struct Writer {
  FatImage Image;
  std::uint64_t RootOffset = 0;
  unsigned FatBits = 12;
  std::uint32_t NextUp = 2, NextDown = 0;

  // Takes the clusters for that many bytes and links them in the FAT. The count rounds up: 5000
  // bytes in clusters of 1024 take 5. Zero bytes take none, so an empty file has no chain.
  std::vector<std::uint32_t> Allocate(std::uint64_t bytes) {
    std::uint64_t count = (bytes + Image.ClusterBytes - 1) / Image.ClusterBytes;
    std::vector<std::uint32_t> clusters;
    for (std::uint64_t i = 0; i < count; ++i) {
      // The free clusters are those from NextUp to NextDown, both included, so the volume is full
      // once they cross.
      if (NextUp > NextDown) throw std::logic_error("the items do not fit on the volume");
      // Taking clusters from the top makes each chain run backwards, which shows a reader that
      // assumes a file's clusters follow one another.
      clusters.push_back(Image.Layout.ChainsDownward ? NextDown-- : NextUp++);
    }
    for (std::size_t i = 0; i < clusters.size(); ++i) {
      // Each entry names the next cluster of the chain, and the last holds the end mark.
      SetFatEntry(Image, clusters[i], i + 1 < clusters.size() ? clusters[i + 1] : (FatBits == 12 ? 0xFFF : 0xFFFF));
    }
    return clusters;
  }

  // Clusters are numbered from 2, so cluster 2 lies at DataOffset itself; 0 and 1 have no place
  // there.
  std::size_t ClusterOffset(std::uint32_t cluster) const {
    return static_cast<std::size_t>(Image.DataOffset + std::uint64_t{cluster - 2} * Image.ClusterBytes);
  }

  // Where slot k of a folder lies.
  std::size_t SlotOffset(const Folder& folder, std::size_t k) const {
    if (folder.Cluster == 0) {
      if (k >= Image.Layout.RootEntries) throw std::logic_error("the root folder is full");
      return static_cast<std::size_t>(RootOffset + k * SlotBytes);
    }
    // A folder below the root may be scattered, so the slot is found through its cluster list.
    // With 32 slots to a cluster, slot 40 is slot 8 of the second cluster.
    std::size_t perCluster = Image.ClusterBytes / SlotBytes;
    return ClusterOffset(folder.Clusters.at(k / perCluster)) + k % perCluster * SlotBytes;
  }

  void WriteSlot(std::size_t at, const std::string& name, std::uint8_t attributes, std::uint32_t cluster,
                 std::uint32_t size) {
    // The name must already be 11 bytes, as SlotName returns it; a longer one would run into the
    // fields behind it.
    std::copy(name.begin(), name.end(), Image.Bytes.begin() + static_cast<std::ptrdiff_t>(at));
    Image.Bytes[at + 11] = attributes;
    PutLe(Image.Bytes, at + 22, 0x6000, 2);  // 12:00
    PutLe(Image.Bytes, at + 24, 0x1C21, 2);  // 1994-01-01
    PutLe(Image.Bytes, at + 26, cluster, 2);
    PutLe(Image.Bytes, at + 28, size, 4);
  }

  // The slots a reader skips: a volume label, a deleted file, and the
  // long-name part of the first item (which must follow).
  std::size_t WriteSkippedSlots(const Folder& root, const std::string& firstName) {
    WriteSlot(SlotOffset(root, 0), VolumeLabel, LabelAttributes, 0, 0);
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the escape. E5h as first byte marks the slot as deleted.
    WriteSlot(SlotOffset(root, 1), "\xE5" "ELETED TXT", FileAttributes, 2, 100);
    std::size_t at = SlotOffset(root, 2);
    // Filling with FFh first leaves the right padding behind the name: characters after the
    // closing zero must be FFFFh. The 11 letters and their zero use 12 of the 13 places, and the
    // last keeps its FFh bytes.
    WriteSlot(at, std::string(11, '\xFF'), LongNameAttributes, 0, 0xFFFFFFFF);
    const std::size_t charAt[] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
    const std::string longName = "A long name";
    for (std::size_t i = 0; i <= longName.size() && i < std::size(charAt); ++i) {
      PutLe(Image.Bytes, at + charAt[i], i < longName.size() ? static_cast<std::uint8_t>(longName[i]) : 0, 2);
    }
    Image.Bytes[at] = 0x41;  // the last part, number 1
    Image.Bytes[at + 12] = 0;
    // Must be taken from the short name in the very next slot, or a reader treats the long name as
    // an orphan.
    Image.Bytes[at + 13] = ShortNameChecksum(firstName);
    PutLe(Image.Bytes, at + 26, 0, 2);
    // The next free slot, so that the first item directly follows its long name.
    return 3;
  }
};

void WriteBootSector(std::vector<std::uint8_t>& bytes, const FatImageLayout& layout, unsigned fatBits) {
  const std::string start = "\xEB\x3C\x90PXAVU   ";
  std::copy(start.begin(), start.end(), bytes.begin());
  PutLe(bytes, 0x0B, layout.BytesPerSector, 2);
  bytes[0x0D] = static_cast<std::uint8_t>(layout.SectorsPerCluster);
  PutLe(bytes, 0x0E, layout.ReservedSectors, 2);
  bytes[0x10] = static_cast<std::uint8_t>(layout.FatCount);
  PutLe(bytes, 0x11, layout.RootEntries, 2);
  // The sector count goes into the 16-bit field when it fits and into the 32-bit field at 20h
  // otherwise; the other one stays 0. So 2880 is written here and 65536 there.
  PutLe(bytes, 0x13, layout.TotalSectors < 0x10000 ? layout.TotalSectors : 0, 2);
  bytes[0x15] = layout.Media;
  PutLe(bytes, 0x16, layout.SectorsPerFat, 2);
  PutLe(bytes, 0x18, layout.SectorsPerTrack, 2);
  PutLe(bytes, 0x1A, layout.Heads, 2);
  PutLe(bytes, 0x20, layout.TotalSectors < 0x10000 ? 0 : layout.TotalSectors, 4);
  const std::string extended = "\x29\x78\x56\x34\x12" + VolumeLabel + (fatBits == 12 ? "FAT12   " : "FAT16   ");
  std::copy(extended.begin(), extended.end(), bytes.begin() + 0x26);
  // In a smaller sector this offset would fall into a later sector of the volume.
  if (layout.BytesPerSector >= 512) PutLe(bytes, 0x1FE, 0xAA55, 2);
}

FatImageLayout Format(unsigned bytesPerSector, unsigned sectorsPerCluster, unsigned rootEntries,
                      unsigned sectorsPerFat, std::uint32_t totalSectors, std::uint8_t media, unsigned perTrack,
                      unsigned heads) {
  FatImageLayout layout;
  layout.BytesPerSector = bytesPerSector;
  layout.SectorsPerCluster = sectorsPerCluster;
  layout.RootEntries = rootEntries;
  layout.SectorsPerFat = sectorsPerFat;
  layout.TotalSectors = totalSectors;
  layout.Media = media;
  layout.SectorsPerTrack = perTrack;
  layout.Heads = heads;
  return layout;
}

}  // namespace

// Writes the low count bytes of value, lowest first, and drops the rest. A place outside the
// vector throws.
void PutLe(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, unsigned count) {
  for (unsigned i = 0; i < count; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLe(const std::vector<std::uint8_t>& bytes, std::size_t at, unsigned count) {
  std::uint32_t value = 0;
  for (unsigned i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes.at(at + i)) << (8 * i);
  return value;
}

// Turns a name into the 11 padded bytes of a slot without the dot: CAT01.PI becomes CAT01, three
// spaces, PI and one space. Lengths count bytes, so a double-byte character takes two of the
// eight.
std::string SlotName(const std::string& name) {
  std::size_t dot = name.rfind('.');
  std::string base = name.substr(0, dot), extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  // Splitting at the dot would take these two names apart, so they are put back whole.
  if (name == "." || name == "..") {
    base = name;
    extension.clear();
  }
  if (base.empty() || base.size() > 8 || extension.size() > 3) throw std::logic_error("not an 8.3 name: " + name);
  // E5h in first place would mark the slot as deleted, so FAT stores 05h for a name that really
  // starts with it.
  if (static_cast<std::uint8_t>(base[0]) == 0xE5) base[0] = 0x05;
  base.resize(8, ' ');
  extension.resize(3, ' ');
  return base + extension;
}

FatImageLayout Layout1232K() { return Format(1024, 1, 192, 2, 1232, 0xFE, 8, 2); }
FatImageLayout Layout1440K() { return Format(512, 1, 224, 9, 2880, 0xF0, 18, 2); }
FatImageLayout Layout1200K() { return Format(512, 1, 224, 7, 2400, 0xF9, 15, 2); }
FatImageLayout Layout720K() { return Format(512, 2, 112, 3, 1440, 0xF9, 9, 2); }
FatImageLayout Layout640K() { return Format(512, 2, 112, 2, 1280, 0xFB, 8, 2); }
// The volume is 40 KB at any sector size that divides 40960: 80 sectors of 512 bytes or 40 of
// 1024.
FatImageLayout SmallLayout(unsigned bytesPerSector) {
  return Format(bytesPerSector, 1, 32, 1, 40960 / bytesPerSector, 0xF8, 8, 1);
}

FatImage WriteFatImage(const FatImageLayout& layout, const std::vector<FatImageItem>& items) {
  Writer writer;
  FatImage& image = writer.Image;
  image.Layout = layout;
  const std::uint64_t sector = layout.BytesPerSector;
  // Rounded up to whole sectors: 224 entries of 32 bytes are 7168 bytes, or 14 sectors of 512.
  std::uint64_t rootSectors = (layout.RootEntries * SlotBytes + sector - 1) / sector;
  std::uint64_t fatSectors = std::uint64_t{layout.FatCount} * layout.SectorsPerFat;
  std::uint64_t dataStart = layout.ReservedSectors + fatSectors + rootSectors;
  image.ClusterCount = static_cast<std::uint32_t>((layout.TotalSectors - dataStart) / layout.SectorsPerCluster);
  // The number of clusters alone decides the FAT type. SetFatEntry and FatEntryValue make the same
  // test on ClusterCount, so it must be set before the first entry is written.
  writer.FatBits = image.ClusterCount < 4085 ? 12 : 16;
  image.ClusterBytes = layout.SectorsPerCluster * layout.BytesPerSector;
  image.FatOffset = layout.ReservedSectors * sector;
  writer.RootOffset = image.FatOffset + std::uint64_t{layout.FatCount} * layout.SectorsPerFat * sector;
  image.DataOffset = dataStart * sector;
  image.Bytes.assign(layout.TotalSectors * sector, 0);
  // The highest cluster number, as numbering starts at 2.
  writer.NextDown = image.ClusterCount + 1;
  if (layout.WithBpb) WriteBootSector(image.Bytes, layout, writer.FatBits);
  SetFatEntry(image, 0, (writer.FatBits == 12 ? 0xF00u : 0xFF00u) | layout.Media);
  SetFatEntry(image, 1, writer.FatBits == 12 ? 0xFFF : 0xFFFF);

  // The root comes first, with an empty path and cluster 0.
  std::vector<Folder> folders(1);
  auto folderOf = [&folders](const std::vector<std::string>& path) -> Folder& {
    for (Folder& folder : folders) {
      if (folder.Path == path) return folder;
    }
    throw std::logic_error("an item comes before its folder");
  };
  // Contents are counted before anything is allocated, because a folder's size depends on how many
  // items it holds. From here on folders no longer grows, so references into it stay valid.
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::vector<std::string> parent(items[i].Path.begin(), items[i].Path.end() - 1);
    folderOf(parent).Items.push_back(i);
    if (items[i].IsDirectory) folders.push_back(Folder{items[i].Path, 0, 0, {}, {}});
  }
  image.FirstClusters.assign(items.size(), 0);
  image.SlotOffsets.assign(items.size(), 0);
  std::vector<std::vector<std::uint32_t>> itemClusters(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].IsDirectory) {
      Folder& folder = folderOf(items[i].Path);
      // Two slots more than the items, for the folder's own entry and its parent's.
      folder.Clusters = writer.Allocate((folder.Items.size() + 2) * SlotBytes);
      folder.Cluster = folder.Clusters.front();
      std::vector<std::string> parent(items[i].Path.begin(), items[i].Path.end() - 1);
      // The parent already has its cluster, since it stands earlier in the list.
      folder.ParentCluster = folderOf(parent).Cluster;
      itemClusters[i] = folder.Clusters;
    } else {
      itemClusters[i] = writer.Allocate(items[i].Bytes.size());
      for (std::size_t c = 0; c < itemClusters[i].size(); ++c) {
        std::size_t from = c * image.ClusterBytes;
        // The last piece may be short: of 5000 bytes in clusters of 1024, the fifth takes 904, and
        // the rest of that cluster stays zero.
        std::size_t take = std::min<std::size_t>(image.ClusterBytes, items[i].Bytes.size() - from);
        std::copy_n(items[i].Bytes.begin() + static_cast<std::ptrdiff_t>(from), take,
                    image.Bytes.begin() + static_cast<std::ptrdiff_t>(writer.ClusterOffset(itemClusters[i][c])));
      }
    }
    if (!itemClusters[i].empty()) image.FirstClusters[i] = itemClusters[i].front();
  }

  for (const Folder& folder : folders) {
    std::size_t k = 0;
    // Only the root gets these slots, and only if it has an item for the long name to belong to.
    // They use up three of its entries.
    if (folder.Cluster == 0 && layout.WithSkippedSlots && !folder.Items.empty()) {
      k = writer.WriteSkippedSlots(folder, SlotName(items[folder.Items.front()].Path.back()));
    }
    if (folder.Cluster != 0) {
      writer.WriteSlot(writer.SlotOffset(folder, k++), SlotName("."), FolderAttributes, folder.Cluster, 0);
      writer.WriteSlot(writer.SlotOffset(folder, k++), SlotName(".."), FolderAttributes, folder.ParentCluster, 0);
    }
    for (std::size_t i : folder.Items) {
      const FatImageItem& item = items[i];
      // Kept so that PatchSlot can find the item's slot later.
      image.SlotOffsets[i] = writer.SlotOffset(folder, k++);
      writer.WriteSlot(image.SlotOffsets[i], SlotName(item.Path.back()),
                       item.IsDirectory ? FolderAttributes : FileAttributes, image.FirstClusters[i],
                       item.IsDirectory ? 0 : static_cast<std::uint32_t>(item.Bytes.size()));
    }
  }
  return image;
}

void SetFatEntry(FatImage& image, std::uint32_t cluster, std::uint32_t value) {
  const FatImageLayout& layout = image.Layout;
  bool twelve = image.ClusterCount < 4085;
  for (unsigned copy = 0; copy < layout.FatCount; ++copy) {
    // Every copy of the FAT gets the same value, so the copies stay equal.
    std::size_t fat = static_cast<std::size_t>(image.FatOffset) + copy * layout.SectorsPerFat * layout.BytesPerSector;
    if (!twelve) {
      PutLe(image.Bytes, fat + cluster * 2, value, 2);
      continue;
    }
    // Two 12-bit entries share three bytes. Cluster 2 uses byte 3 and the low half of byte 4,
    // cluster 3 the high half of byte 4 and byte 5. The pair is read first so that the neighbour's
    // four bits survive.
    std::size_t at = fat + cluster + cluster / 2;
    std::uint32_t pair = image.Bytes.at(at) | image.Bytes.at(at + 1) << 8;
    pair = cluster % 2 == 0 ? (pair & 0xF000) | (value & 0xFFF) : (pair & 0x000F) | (value & 0xFFF) << 4;
    PutLe(image.Bytes, at, pair, 2);
  }
}

// Reads the first copy of the FAT only.
std::uint32_t FatEntryValue(const FatImage& image, std::uint32_t cluster) {
  std::size_t fat = static_cast<std::size_t>(image.FatOffset);
  if (image.ClusterCount >= 4085) return image.Bytes.at(fat + cluster * 2) | image.Bytes.at(fat + cluster * 2 + 1) << 8;
  std::size_t at = fat + cluster + cluster / 2;
  std::uint32_t pair = image.Bytes.at(at) | image.Bytes.at(at + 1) << 8;
  return cluster % 2 == 0 ? pair & 0xFFF : pair >> 4;
}

// Overwrites one field of an item's slot; fieldAt counts from the slot's start, such as 26 for the
// first cluster or 28 for the size.
void PatchSlot(FatImage& image, std::size_t item, std::size_t fieldAt, std::uint32_t value, unsigned bytes) {
  PutLe(image.Bytes, image.SlotOffsets.at(item) + fieldAt, value, bytes);
}
