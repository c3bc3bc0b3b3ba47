// The FAT reader on images written by code: every file and folder of the
// sample collection on each usual floppy format, with and without a BPB, and
// damaged images refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "disk/disk_fixture.h"
#include "disk/fat_image_writer.h"
#include "host/disk/disk_image.h"

namespace {

// Writes FAT images in memory from lists of items and reads them back through ReadFatVolume and
// ReadFatFile. Good images must give the same paths, sizes and bytes as their items; damaged ones
// are written whole, altered in place, and must fail with an error that contains a given phrase. A
// volume has to be read before its files, since ReadFatFile takes an entry of that volume.
// Unbounded, 1073741824, is the limit passed by the calls whose limit is not under test.
constexpr std::size_t Unbounded = 1u << 30;

// A separator goes in only once the string holds something, so {"SUB", "DEEP"} gives SUB\DEEP and
// an empty path gives an empty string. A name may itself hold the byte 5Ch, which is the
// backslash, so the result serves messages and listings and cannot be split back into components.
std::string Joined(const std::vector<std::string>& path) {
  std::string joined;
  for (const std::string& component : path) joined += (joined.empty() ? "" : "\\") + component;
  return joined;
}

// "PATH|size" per file and "PATH\" per folder, sorted.
std::vector<std::string> Listing(const std::vector<FatEntry>& entries) {
  std::vector<std::string> lines;
  for (const FatEntry& entry : entries) {
    lines.push_back(Joined(entry.Components) + (entry.IsDirectory ? "\\" : "|" + std::to_string(entry.Size)));
  }
  // Sorting makes the comparison independent of the order of the entries, while an entry listed
  // twice still shows as one line too many.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Has to format its lines exactly as the overload for FatEntry does, because the test compares the
// two results as they are.
std::vector<std::string> Listing(const std::vector<FatImageItem>& items) {
  std::vector<std::string> lines;
  for (const FatImageItem& item : items) {
    lines.push_back(Joined(item.Path) + (item.IsDirectory ? "\\" : "|" + std::to_string(item.Bytes.size())));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Compares whole components byte for byte, so a 5Ch inside a name does not count as a separator.
// The result is null when no path matches; otherwise it points into volume.Entries and must not be
// used after that vector changes.
const FatEntry* FindEntry(const FatVolume& volume, const std::vector<std::string>& path) {
  for (const FatEntry& entry : volume.Entries) {
    if (entry.Components == path) return &entry;
  }
  return nullptr;
}

FatImageLayout WithoutBpb(FatImageLayout layout) {
  layout.WithBpb = false;
  return layout;
}

FatImageLayout Downward(FatImageLayout layout) {
  layout.ChainsDownward = true;
  return layout;
}

struct FormatCase {
  const char* Name;
  FatImageLayout Layout;
};

// The layouts without a BPB have a boot sector of zeros, so the reader must find the geometry by
// other means. The downward layout catches a reader that takes a file's clusters to be consecutive
// instead of following the FAT.
const FormatCase Formats[] = {
    {"2HD 1232 KB with a BPB", Layout1232K()},
    {"2HD 1232 KB without a BPB", WithoutBpb(Layout1232K())},
    {"2HD 1.44 MB", Layout1440K()},
    {"2HD 1.44 MB without a BPB", WithoutBpb(Layout1440K())},
    {"2HD 1.2 MB", Layout1200K()},
    {"2DD 720 KB without a BPB", WithoutBpb(Layout720K())},
    {"2DD 640 KB without a BPB", WithoutBpb(Layout640K())},
    {"chains that run downward", Downward(Layout1232K())},
    {"small, 512-byte sectors", SmallLayout(512)},
    {"small, 1024-byte sectors", SmallLayout(1024)},
};

TEST(FatVolume, ReadsEveryFileAndFolderOfEachFormat) {
  const std::vector<FatImageItem> items = SampleCollection();
  for (const FormatCase& format : Formats) {
    SCOPED_TRACE(format.Name);
    FatImage image = WriteFatImage(format.Layout, items);
    FlatDisk disk{image.Bytes, format.Layout.BytesPerSector};
    FatVolume volume;
    std::string error;
    ASSERT_TRUE(ReadFatVolume(disk, volume, error, Unbounded)) << error;
    EXPECT_EQ(volume.FromBootSector, format.Layout.WithBpb);
    EXPECT_EQ(volume.BytesPerSector, format.Layout.BytesPerSector);
    EXPECT_EQ(volume.FatBits, 12u);
    EXPECT_EQ(Listing(volume.Entries), Listing(items));
    // The sorted listings above say nothing about order, so this loop checks that each folder
    // stands before its contents. Paths of one component lie in the root and have no parent entry
    // to look for.
    for (std::size_t i = 0; i < volume.Entries.size(); ++i) {
      const std::vector<std::string>& path = volume.Entries[i].Components;
      if (path.size() < 2) continue;
      std::vector<std::string> parent(path.begin(), path.end() - 1);
      // The search covers only the entries before i, so a parent listed later counts as missing.
      // In that case find_if returns the end of the searched range, begin + i, which is the value
      // the check below rules out.
      auto folder = std::find_if(volume.Entries.begin(), volume.Entries.begin() + static_cast<std::ptrdiff_t>(i),
                                 [&](const FatEntry& e) { return e.Components == parent; });
      EXPECT_NE(folder, volume.Entries.begin() + static_cast<std::ptrdiff_t>(i)) << Joined(path) << " first";
    }
    for (const FatImageItem& item : items) {
      if (item.IsDirectory) continue;
      const FatEntry* entry = FindEntry(volume, item.Path);
      ASSERT_NE(entry, nullptr) << Joined(item.Path);
      std::string bytes;
      ASSERT_TRUE(ReadFatFile(disk, volume, *entry, bytes, error, Unbounded)) << Joined(item.Path) << ": " << error;
      EXPECT_EQ(bytes, item.Bytes) << Joined(item.Path);
    }
  }
}

TEST(FatVolume, NamesAreTheDirectoryBytesAndSkippedSlotsStayUnlisted) {
  std::vector<FatImageItem> items = SampleCollection();
  FatImage image = WriteFatImage(Layout1232K(), items);
  // The writer stores the E5h lead byte as 05h, as DOS does.
  ASSERT_EQ(image.Bytes[image.SlotOffsets[ItemNamed(items, "\xE5\x5C\x94\x4C.PI")]], 0x05);
  FlatDisk disk{image.Bytes, 1024};
  FatVolume volume;
  std::string error;
  ASSERT_TRUE(ReadFatVolume(disk, volume, error, Unbounded)) << error;
  const std::vector<std::string> present[] = {
      {"\x95\x5C\x8E\x86.PI"}, {"\xE5\x5C\x94\x4C.PI"}, {"README"}, {"\xB6\xC5", "NOTE01.TXT"},
      {"SUB", "DEEP", "LAST.DOC"}};
  for (const auto& path : present) EXPECT_NE(FindEntry(volume, path), nullptr) << Joined(path);
  for (const FatEntry& entry : volume.Entries) {
    const std::string& name = entry.Components.back();
    // 41h is the first byte of a long-name slot but also the letter A, so this check holds only
    // while no name in the sample collection starts with A. The deleted entry is looked for
    // without its first letter, because deletion overwrites that byte with E5h.
    EXPECT_TRUE(name != "." && name != ".." && name.find("PXAVU DISK") == std::string::npos &&
                static_cast<std::uint8_t>(name[0]) != 0x41 && name.find("ELETED") == std::string::npos)
        << "listed a slot that names no file: " << name;
  }
  const FatEntry* folder = FindEntry(volume, {"\xB6\xC5"});
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->IsDirectory);
}

// A volume whose folders nest deeper than DOS reaches.
std::vector<FatImageItem> NestedFolders(std::size_t depth) {
  std::vector<FatImageItem> items;
  std::vector<std::string> path;
  for (std::size_t level = 0; level < depth; ++level) {
    // The path keeps growing and each level is added as an item of its own: a depth of 3 gives F0,
    // F0\F1 and F0\F1\F2. Parents therefore come before their contents, as the writer requires.
    path.push_back("F" + std::to_string(level));
    items.push_back(FatImageItem{path, "", true});
  }
  return items;
}

// Damage gets the item list along with the image because slots and first clusters are found by an
// item's index in that list.
struct HostileCase {
  const char* Name;
  std::function<void(FatImage&, const std::vector<FatImageItem>&)> Damage;
  const char* File;  // the file whose read is refused; null: the volume is refused
  const char* Reason;
};

// The items must be the list the image was written from, in the same order, or the index picks
// another item's cluster.
std::uint32_t FirstClusterOf(const FatImage& image, const std::vector<FatImageItem>& items, const char* name) {
  return image.FirstClusters[ItemNamed(items, name)];
}

// Field offsets 26 and 28 of a directory slot are the first cluster and the file size. The size
// 0x3FFFFFF0 is 16 below Unbounded, so the caller's limit lets it pass and the comparison with the
// volume has to refuse it. Offsets 0x13 and 0x16 are the BPB's total sectors and sectors per FAT;
// one FAT sector of 1024 bytes holds just 682 entries of 12 bits.
const HostileCase HostileCases[] = {
    {"a chain that loops",
     [](FatImage& image, const auto& items) {
       std::uint32_t first = FirstClusterOf(image, items, "CAT01.PI");
       // Points the second cluster of the file back at the first, a loop of two. The file must
       // span at least two clusters, or the first entry would be an end mark and not a cluster
       // number.
       SetFatEntry(image, FatEntryValue(image, first), first);
     },
     "CAT01.PI", "loops back to cluster"},
    {"a chain that leaves the volume",
     [](FatImage& image, const auto& items) {
       // Cluster numbers start at 2, so a volume of N clusters ends at N + 1, and N + 7 lies past
       // it. The value must also stay below the reserved FAT12 values, or it would be read as a
       // bad cluster or an end mark.
       SetFatEntry(image, FirstClusterOf(image, items, "CAT01.PI"), image.ClusterCount + 7);
     },
     "CAT01.PI", "leads out of the volume"},
    {"a first cluster out of range",
     [](FatImage& image, const auto& items) { PatchSlot(image, ItemNamed(items, "CAT01.PI"), 26, 0xFF0, 2); },
     "CAT01.PI", "outside the volume's clusters"},
    {"a free cluster in a chain",
     [](FatImage& image, const auto& items) { SetFatEntry(image, FirstClusterOf(image, items, "CAT01.PI"), 0); },
     "CAT01.PI", "free cluster"},
    {"a bad cluster in a chain",
     [](FatImage& image, const auto& items) { SetFatEntry(image, FirstClusterOf(image, items, "CAT01.PI"), 0xFF7); },
     "CAT01.PI", "marked bad"},
    {"a file size beyond its chain",
     [](FatImage& image, const auto& items) { PatchSlot(image, ItemNamed(items, "CAT01.PI"), 28, 9000, 4); },
     "CAT01.PI", "runs past the end of its chain"},
    {"a file size beyond the volume",
     [](FatImage& image, const auto& items) { PatchSlot(image, ItemNamed(items, "CAT01.PI"), 28, 0x3FFFFFF0, 4); },
     "CAT01.PI", "larger than the whole volume"},
    {"a file with no clusters",
     [](FatImage& image, const auto& items) { PatchSlot(image, ItemNamed(items, "CAT01.PI"), 26, 0, 2); },
     "CAT01.PI", "starts at cluster 0"},
    {"a folder whose chain loops",
     [](FatImage& image, const auto& items) {
       std::uint32_t sub = FirstClusterOf(image, items, "SUB");
       // The folder's cluster names itself as its successor. Folders are walked while the volume
       // is read, so the whole volume is refused and not just one file.
       SetFatEntry(image, sub, sub);
     },
     nullptr, "a folder is damaged: its cluster chain loops back"},
    {"a folder that holds its parent",
     [](FatImage& image, const auto& items) {
       // Each chain is sound by itself here, but DEEP now shows the contents of SUB, which hold
       // DEEP again. The walk must notice a cluster it has already met on the way down.
       PatchSlot(image, ItemNamed(items, "DEEP"), 26, FirstClusterOf(image, items, "SUB"), 2);
     },
     nullptr, "loops back to cluster"},
    {"a folder out of range",
     [](FatImage& image, const auto& items) { PatchSlot(image, ItemNamed(items, "SUB"), 26, 0xFFF, 2); },
     nullptr, "outside the volume's clusters"},
    {"a truncated image", [](FatImage& image, const auto&) { image.Bytes.resize(image.Bytes.size() / 2); }, nullptr,
     "the image is cut short"},
    {"a FAT too small for its clusters", [](FatImage& image, const auto&) { PutLe(image.Bytes, 0x16, 1, 2); },
     nullptr, "too small for its"},
    {"a boot sector that leaves no data", [](FatImage& image, const auto&) { PutLe(image.Bytes, 0x13, 10, 2); },
     nullptr, "no room for data clusters"},
    {"no BPB and no media byte",
     [](FatImage& image, const auto&) {
       // Clears the boot sector of 1024 bytes and the first 3 bytes after it, where the FAT begins
       // with its media byte. With both gone, nothing is left to tell the geometry by.
       std::fill(image.Bytes.begin(), image.Bytes.begin() + 1027, 0);
     },
     nullptr, "holds no FAT volume"},
};

TEST(FatVolume, DamagedImagesAreRefusedWithAReason) {
  const std::vector<FatImageItem> items = SampleCollection();
  for (const HostileCase& c : HostileCases) {
    SCOPED_TRACE(c.Name);
    FatImage image = WriteFatImage(Layout1232K(), items);
    c.Damage(image, items);
    FlatDisk disk{image.Bytes, 1024};
    FatVolume volume;
    std::string error;
    bool read = ReadFatVolume(disk, volume, error, Unbounded);
    if (c.File == nullptr) {
      EXPECT_FALSE(read);
      EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
      continue;
    }
    // A broken file chain must not spoil the volume: the listing still succeeds, and the damage is
    // reported when that file is read.
    ASSERT_TRUE(read) << error;
    const FatEntry* entry = FindEntry(volume, {c.File});
    ASSERT_NE(entry, nullptr);
    // Filled beforehand so that the last check can tell a cleared result from one that was never
    // touched.
    std::string bytes = "left over";
    EXPECT_FALSE(ReadFatFile(disk, volume, *entry, bytes, error, Unbounded));
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    EXPECT_TRUE(bytes.empty());
  }
}

TEST(FatVolume, LimitsOnEntriesDepthAndFileSizeAreRefusals) {
  std::string error;
  FatVolume volume;
  FatImage sample = WriteFatImage(Layout1232K(), SampleCollection());
  FlatDisk disk{sample.Bytes, 1024};
  EXPECT_FALSE(ReadFatVolume(disk, volume, error, 5));
  EXPECT_NE(error.find("more than 5 files and folders"), std::string::npos) << error;

  ASSERT_TRUE(ReadFatVolume(disk, volume, error, Unbounded)) << error;
  std::string bytes;
  // CAT01.PI is 5000 bytes long, so 4999 is the largest limit that refuses it, and 5000 passes
  // because the limit is inclusive.
  EXPECT_FALSE(ReadFatFile(disk, volume, *FindEntry(volume, {"CAT01.PI"}), bytes, error, 4999));
  EXPECT_NE(error.find("more than the 4999"), std::string::npos) << error;
  EXPECT_TRUE(ReadFatFile(disk, volume, *FindEntry(volume, {"CAT01.PI"}), bytes, error, 5000)) << error;
  EXPECT_FALSE(ReadFatFile(disk, volume, *FindEntry(volume, {"SUB"}), bytes, error, Unbounded));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;

  // 32 levels, F0 to F31, are the deepest nesting accepted; the 33rd turns the whole volume into a
  // refusal.
  FatImage shallow = WriteFatImage(Layout1232K(), NestedFolders(32));
  EXPECT_TRUE(ReadFatVolume(FlatDisk{shallow.Bytes, 1024}, volume, error, Unbounded)) << error;
  FatImage deep = WriteFatImage(Layout1232K(), NestedFolders(33));
  EXPECT_FALSE(ReadFatVolume(FlatDisk{deep.Bytes, 1024}, volume, error, Unbounded));
  EXPECT_NE(error.find("nest deeper than 32"), std::string::npos) << error;
}

}  // namespace
