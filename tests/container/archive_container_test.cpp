// Containers as drives: every kind libarchive writes, the floppy and CD
// images the disk tests' writers make, and the LZH fixtures, list the
// collection with Shift-JIS names and give each file's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/container/archive_signature.h"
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
  auto archive = [&](ArchiveKind kind) { return MakeArchive(kind, members); };
  auto disk = [&](DiskKind kind) { return MakeDiskImage(kind, members); };
  struct Case {
    const char* label;
    std::string bytes;
    const char* type;
  };
  const Case cases[] = {
      {"zip, code page 932", archive(ArchiveKind::ZipSjis), "ZIP archive"},
      {"zip, UTF-8", archive(ArchiveKind::ZipUtf8), "ZIP archive"},
      {"7z", archive(ArchiveKind::SevenZip), "7z archive"},
      {"tar, raw bytes", archive(ArchiveKind::TarSjis), "tar archive"},
      {"tar.xz", archive(ArchiveKind::TarXzUtf8), "tar archive"},
      {"ISO 9660, Joliet", archive(ArchiveKind::IsoJoliet), "ISO 9660 image"},
      {"ISO 9660, raw bytes", archive(ArchiveKind::IsoSjis), "ISO 9660 image"},
      {"1232 KB floppy", disk(DiskKind::Hdm1232), "FAT floppy image"},
      {"1232 KB floppy without a BPB", disk(DiskKind::Hdm1232NoBpb), "FAT floppy image"},
      {"FDI", disk(DiskKind::Fdi1232), "FDI floppy image"},
      {"D88", disk(DiskKind::D88), "D88 floppy image"},
      {"D88 of two disks", disk(DiskKind::D88TwoDisks), "D88 floppy image"},
      {"1.44 MB floppy", disk(DiskKind::Img1440), "FAT floppy image"},
      {"raw CD, Mode 1", disk(DiskKind::CdMode1), "ISO 9660 image"},
      {"raw CD, Mode 2", disk(DiskKind::CdMode2), "ISO 9660 image"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto volume = OpenVolume(c.bytes, error);
    ASSERT_NE(volume, nullptr) << c.label << ": " << error;
    EXPECT_EQ(volume->Content().Kind(), c.type) << c.label;
    for (const std::string& note : volume->Notes()) ADD_FAILURE() << c.label << ": " << note;
    ExpectCollection(*volume, members, c.label);
  }
}

// Raw UTF-8 names in their decomposed form, as a Mac's tar writes them, are
// found by their composed Shift-JIS names.
TEST(ArchiveContainer, DecomposedNamesAreFoundComposed) {
  const std::vector<ContainerMember> members = WithVoicedKanaItem(FixtureCollection());
  std::string error;
  auto volume = OpenVolume(MakeArchive(ArchiveKind::TarNfd, members), error);
  ASSERT_NE(volume, nullptr) << error;
  ExpectCollection(*volume, members, "tar, decomposed");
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

// What a reader other than libarchive is handed (the page's): every kind
// known by its first bytes, with whether its names are in the local code
// page; a list file, a picture or nothing is no archive.
TEST(ArchiveContainer, SignaturesTellTheKind) {
  const std::vector<ContainerMember> members = FixtureCollection();
  const struct {
    const char* Label;
    std::string Bytes;
    const char* Kind;
    bool LocalCodePageNames;
  } cases[] = {
      {"LZH", FixtureBytes("LH6.LZH"), "LZH archive", true},
      {"zip", MakeArchive(ArchiveKind::ZipSjis, members), "ZIP archive", true},
      {"7z", MakeArchive(ArchiveKind::SevenZip, members), "7z archive", false},
      {"tar", MakeArchive(ArchiveKind::TarSjis, members), "tar archive", false},
      {"tar.xz", MakeArchive(ArchiveKind::TarXzUtf8, members), "tar archive", false},
      {"ISO 9660", MakeArchive(ArchiveKind::IsoSjis, members), "ISO 9660 image", false},
      {"list file", ";PXAVU\r\n#\r\nCAT01\tA cat\r\n\x1a", "", false},
      {"Pi picture", std::string("Pi\x1a\x00\x00\x00\x04\x00\x01\x00\x00\x00\x00", 13), "", false},
      {"nothing", "", "", false},
  };
  for (const auto& c : cases) {
    MemoryStream stream(c.Bytes);
    ArchiveSignature signature = ArchiveSignatureOf(stream);
    EXPECT_EQ(signature.Kind, c.Kind) << c.Label;
    EXPECT_EQ(signature.LocalCodePageNames, c.LocalCodePageNames) << c.Label;
  }
}

}  // namespace
