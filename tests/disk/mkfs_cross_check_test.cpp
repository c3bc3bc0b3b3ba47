// The image writer and the reader held against dosfstools and mtools: the
// writer lays out each format as mkfs.fat does and fsck.fat finds its images
// sound; images that mkfs.fat formats and mcopy fills, with their ASCII names
// then patched to Shift-JIS bytes (mtools would convert them to another code
// page), read back with every name and byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "disk/disk_fixture.h"
#include "disk/fat_image_writer.h"
#include "host/disk/disk_image.h"

namespace {

constexpr std::size_t Unbounded = 1u << 30;
constexpr std::size_t BpbFieldsAt = 0x0B, BpbFieldsEnd = 0x18;  // bytes per sector to sectors per FAT

struct MkfsFormat {
  const char* Name;
  FatImageLayout Layout;
  const char* MkfsOptions;
  unsigned Kilobytes;
};

const MkfsFormat MkfsFormats[] = {
    {"2HD 1232 KB", Layout1232K(), "-S 1024 -s 1 -f 2 -r 192 -M 0xFE", 1232},
    {"2HD 1.44 MB", Layout1440K(), "-S 512 -s 1 -f 2 -r 224 -M 0xF0", 1440},
    {"2HD 1.2 MB", Layout1200K(), "-S 512 -s 1 -f 2 -r 224 -M 0xF9", 1200},
    {"2DD 720 KB", Layout720K(), "-S 512 -s 2 -f 2 -r 112 -M 0xF9", 720},
    {"2DD 640 KB", Layout640K(), "-S 512 -s 2 -f 2 -r 112 -M 0xFB", 640},
};

std::vector<std::uint8_t> MakeFs(const TemporaryFolder& folder, const std::string& options, unsigned kilobytes) {
  std::string image = folder.At("mkfs.img");
  std::string command = "mkfs.fat -C -n PXAVUVOL -i 12345678 " + options + " '" + image + "' " +
                        std::to_string(kilobytes);
  if (!RunQuietly(command)) throw std::runtime_error("failed: " + command);
  return ReadBytes(image);
}

// fsck.fat knows no code page 932: a name with a 5Ch byte is bad to it.
std::vector<FatImageItem> WithoutBackslashBytes(std::vector<FatImageItem> items) {
  std::erase_if(items, [](const FatImageItem& item) { return item.Path.back().find('\\') != std::string::npos; });
  return items;
}

TEST(MkfsCrossCheck, TheWriterLaysOutEachFormatAsMkfsFatDoesAndFsckFindsItSound) {
  for (const MkfsFormat& format : MkfsFormats) {
    SCOPED_TRACE(format.Name);
    TemporaryFolder folder;
    std::vector<std::uint8_t> theirs = MakeFs(folder, format.MkfsOptions, format.Kilobytes);
    FatImage ours = WriteFatImage(format.Layout, WithoutBackslashBytes(SampleCollection()));
    ASSERT_EQ(ours.Bytes.size(), theirs.size());
    EXPECT_TRUE(std::equal(ours.Bytes.begin() + BpbFieldsAt, ours.Bytes.begin() + BpbFieldsEnd,
                           theirs.begin() + BpbFieldsAt));
    EXPECT_EQ(ours.FatOffset, format.Layout.BytesPerSector);
    EXPECT_EQ(GetLe(ours.Bytes, ours.FatOffset, 3), GetLe(theirs, ours.FatOffset, 3)) << "the FAT's first entries";
    WriteBytes(folder.At("ours.img"), ours.Bytes);
    EXPECT_TRUE(RunQuietly("fsck.fat -n '" + folder.At("ours.img") + "'"));
  }
}

// The sample collection with each name that is not ASCII in a stand-in of
// its own ("Q3.PI"), which mcopy writes as it stands.
std::string StandIn(const std::string& name, std::size_t index) {
  bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return name;
  std::size_t dot = name.rfind('.');
  return "Q" + std::to_string(index) + (dot == std::string::npos ? "" : name.substr(dot));
}

// Formats an image with mkfs.fat, fills it with mmd and mcopy under the
// stand-in names, then writes the real names' bytes over the stand-ins'.
std::vector<std::uint8_t> FilledByMtools(const TemporaryFolder& folder, const std::string& options,
                                         unsigned kilobytes, const std::vector<FatImageItem>& items) {
  std::vector<std::uint8_t> image = MakeFs(folder, options, kilobytes);
  const std::string path = folder.At("mkfs.img");
  std::vector<std::string> standIns;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string target = "::";
    for (std::size_t level = 0; level < items[i].Path.size(); ++level) {
      const std::string& component = items[i].Path[level];
      std::size_t index = static_cast<std::size_t>(
          std::find_if(items.begin(), items.end(), [&](const FatImageItem& item) {
            return item.Path.size() > level && item.Path[level] == component;
          }) - items.begin());
      target += (level == 0 ? "" : "/") + StandIn(component, index);
    }
    standIns.push_back(StandIn(items[i].Path.back(), i));
    std::string command = "MTOOLS_SKIP_CHECK=1 ";
    if (items[i].IsDirectory) {
      command += "mmd -i '" + path + "' '" + target + "'";
    } else {
      std::string source = folder.At("item" + std::to_string(i));
      WriteBytes(source, std::vector<std::uint8_t>(items[i].Bytes.begin(), items[i].Bytes.end()));
      command += "mcopy -i '" + path + "' '" + source + "' '" + target + "'";
    }
    if (!RunQuietly(command)) throw std::runtime_error("failed: " + command);
  }
  image = ReadBytes(path);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (standIns[i] == items[i].Path.back()) continue;
    std::string from = SlotName(standIns[i]), to = SlotName(items[i].Path.back());
    auto at = std::search(image.begin(), image.end(), from.begin(), from.end());
    if (at == image.end()) throw std::runtime_error("no slot named " + standIns[i]);
    std::copy(to.begin(), to.end(), at);
  }
  return image;
}

TEST(MkfsCrossCheck, ImagesFilledByMtoolsReadBackWithTheirShiftJisNames) {
  const std::vector<FatImageItem> items = SampleCollection();
  struct Case {
    const char* Name;
    const char* MkfsOptions;
    unsigned Kilobytes, SectorSize, FatBits;
  };
  const Case cases[] = {
      {"FAT12, 1024-byte sectors", "-S 1024 -s 1 -f 2 -r 192 -M 0xFE", 1232, 1024, 12},
      {"FAT12, 512-byte sectors", "-S 512 -s 1 -f 2 -r 224 -M 0xF0", 1440, 512, 12},
      {"FAT16", "-F 16 -S 512 -s 1 -r 512", 4096, 512, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TemporaryFolder folder;
    FlatDisk disk{FilledByMtools(folder, c.MkfsOptions, c.Kilobytes, items), c.SectorSize};
    FatVolume volume;
    std::string error;
    ASSERT_TRUE(ReadFatVolume(disk, volume, error, Unbounded)) << error;
    EXPECT_EQ(volume.FatBits, c.FatBits);
    ASSERT_EQ(volume.Entries.size(), items.size());
    for (const FatImageItem& item : items) {
      auto entry = std::find_if(volume.Entries.begin(), volume.Entries.end(),
                                [&](const FatEntry& e) { return e.Components == item.Path; });
      ASSERT_NE(entry, volume.Entries.end()) << item.Path.back();
      EXPECT_EQ(entry->IsDirectory, item.IsDirectory);
      if (item.IsDirectory) continue;
      std::string bytes;
      ASSERT_TRUE(ReadFatFile(disk, volume, *entry, bytes, error, Unbounded)) << error;
      EXPECT_EQ(bytes, item.Bytes) << item.Path.back();
    }
  }
}

}  // namespace
