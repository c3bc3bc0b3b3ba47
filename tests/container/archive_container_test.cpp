// Archives as drives: every kind libarchive writes, and the LZH fixtures,
// list the collection with Shift-JIS names and give each file's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/container/container_volume.h"
#include "host/container/open_container.h"
#include "machine/sjis.h"
#include "support/container_files.h"

namespace {

std::string FixtureBytes(const std::string& name) {
  std::ifstream in(std::string(PXAVU_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<ContainerVolume> OpenVolume(std::string bytes, std::string& error,
                                            const ContainerLimits& limits = {}) {
  auto container = OpenContainer(std::make_unique<MemoryStream>(std::move(bytes)), limits, error);
  if (container == nullptr) return nullptr;
  return std::make_unique<ContainerVolume>(std::move(container), "TEST", limits);
}

// Every file of the collection is found by its DOS path in any ASCII case
// and gives its bytes.
void ExpectCollection(ContainerVolume& volume, const std::vector<ContainerMember>& members,
                      const std::string& label) {
  int files = 0;
  for (const ContainerMember& member : members) {
    if (member.Folder) continue;
    ++files;
    std::vector<std::string> components = SplitDosPath(SjisAsciiUpper(member.Name));
    const ContainerEntry* entry = volume.FindFile(components);
    ASSERT_NE(entry, nullptr) << label << ": " << SjisToUtf8(member.Name);
    std::string error;
    auto bytes = volume.Read(*entry, error);
    ASSERT_NE(bytes, nullptr) << label << ": " << error;
    EXPECT_EQ(*bytes, member.Bytes) << label << ": " << SjisToUtf8(member.Name);
  }
  EXPECT_EQ(volume.Files().size(), static_cast<std::size_t>(files)) << label;
  EXPECT_TRUE(volume.IsFolder({"SUB"})) << label;
  EXPECT_TRUE(volume.IsFolder({"\xB1\xC6\xD2"})) << label;  // ｱﾆﾒ
  EXPECT_FALSE(volume.IsFolder({"NOPE"})) << label;
}

TEST(ArchiveContainer, EveryKindHoldsTheCollection) {
  const std::vector<ContainerMember> members = FixtureCollection();
  ASSERT_GE(members.size(), 20u);
  struct Case {
    ArchiveKind kind;
    const char* label;
    const char* type;
  };
  const Case cases[] = {
      {ArchiveKind::ZipSjis, "zip, code page 932", "ZIP archive"},
      {ArchiveKind::ZipUtf8, "zip, UTF-8", "ZIP archive"},
      {ArchiveKind::SevenZip, "7z", "7z archive"},
      {ArchiveKind::TarSjis, "tar, raw bytes", "tar archive"},
      {ArchiveKind::TarXzUtf8, "tar.xz", "tar archive"},
      {ArchiveKind::IsoJoliet, "ISO 9660, Joliet", "ISO 9660 image"},
      {ArchiveKind::IsoSjis, "ISO 9660, raw bytes", "ISO 9660 image"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto volume = OpenVolume(MakeArchive(c.kind, members), error);
    ASSERT_NE(volume, nullptr) << c.label << ": " << error;
    EXPECT_EQ(volume->Content().Kind(), c.type);
    for (const std::string& note : volume->Notes()) ADD_FAILURE() << c.label << ": " << note;
    ExpectCollection(*volume, members, c.label);
  }
}

TEST(ArchiveContainer, EveryDiskImageHoldsTheCollection) {
  const std::vector<ContainerMember> members = FixtureCollection();
  struct Case {
    DiskKind kind;
    const char* label;
    const char* type;
  };
  const Case cases[] = {
      {DiskKind::Hdm1232, "1232 KB", "FAT floppy image"},
      {DiskKind::Hdm1232NoBpb, "1232 KB without a BPB", "FAT floppy image"},
      {DiskKind::Fdi1232, "FDI", "FDI floppy image"},
      {DiskKind::D88, "D88", "D88 floppy image"},
      {DiskKind::D88TwoDisks, "D88 of two disks", "D88 floppy image"},
      {DiskKind::Img1440, "1.44 MB", "FAT floppy image"},
      {DiskKind::CdMode1, "raw CD, Mode 1", "ISO 9660 image"},
      {DiskKind::CdMode2, "raw CD, Mode 2", "ISO 9660 image"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto volume = OpenVolume(MakeDiskImage(c.kind, members), error);
    ASSERT_NE(volume, nullptr) << c.label << ": " << error;
    EXPECT_EQ(volume->Content().Kind(), c.type) << c.label;
    for (const std::string& note : volume->Notes()) ADD_FAILURE() << c.label << ": " << note;
    ExpectCollection(*volume, members, c.label);
  }
}

TEST(ArchiveContainer, LzhFixtures) {
  const std::vector<ContainerMember> members = FixtureCollection();
  for (const char* name : {"LEVEL2.LZH", "LH6.LZH"}) {
    std::string error;
    auto volume = OpenVolume(FixtureBytes(name), error);
    ASSERT_NE(volume, nullptr) << name << ": " << error;
    EXPECT_EQ(volume->Content().Kind(), "LZH archive");
    ExpectCollection(*volume, members, name);
  }
}

// Reading the files in any order gives the same bytes as in the
// container's own order (the reader goes back to the start when it must).
TEST(ArchiveContainer, ReadsInAnyOrder) {
  const std::vector<ContainerMember> members = FixtureCollection();
  std::string error;
  auto volume = OpenVolume(FixtureBytes("LH6.LZH"), error);
  ASSERT_NE(volume, nullptr) << error;
  std::vector<const ContainerEntry*> files = volume->Files();
  std::vector<const ContainerEntry*> order(files.rbegin(), files.rend());
  order.insert(order.end(), {files[3], files[1], files[7], files[2]});
  for (const ContainerEntry* entry : order) {
    auto bytes = volume->Read(*entry, error);
    ASSERT_NE(bytes, nullptr) << entry->Utf8Path << ": " << error;
    auto member = std::find_if(members.begin(), members.end(),
                               [&](const ContainerMember& m) { return SjisToUtf8(m.Name) == entry->Utf8Path; });
    ASSERT_NE(member, members.end()) << entry->Utf8Path;
    EXPECT_EQ(*bytes, member->Bytes) << entry->Utf8Path;
  }
}

TEST(ArchiveContainer, WhatIsNoContainer) {
  for (std::string bytes : {std::string(";PXAVU\r\n#\r\nCAT01\tA cat\r\n\x1a"), std::string(), std::string(4096, 'x')}) {
    std::string error = "unchanged";
    EXPECT_EQ(OpenContainer(std::make_unique<MemoryStream>(bytes), {}, error), nullptr);
    EXPECT_EQ(error, "") << bytes.substr(0, 10);
  }
}

}  // namespace
