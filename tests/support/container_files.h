// Containers the tests make: archives written by libarchive, with names as
// raw Shift-JIS bytes (as DOS tools stored them) or as UTF-8, and ISO 9660
// images with raw Shift-JIS names, which no writer makes: the image is
// written with ASCII stand-ins of the same length, then patched.
#pragma once

#include <string>
#include <vector>

struct ContainerMember {
  ContainerMember() = default;
  ContainerMember(std::string name, std::string bytes, bool folder = false, std::string linkTarget = "")
      : Name(std::move(name)), Bytes(std::move(bytes)), Folder(folder), LinkTarget(std::move(linkTarget)) {}

  std::string Name;          // Shift-JIS bytes, "/" between folders
  std::string Bytes;         // a file's content
  bool Folder = false;
  std::string LinkTarget;    // a symbolic link to this target
};

enum class ArchiveKind {
  ZipSjis,     // ZIP with code page 932 names, no UTF-8 flag
  ZipUtf8,     // ZIP with UTF-8 names
  SevenZip,    // 7z (names in UTF-16)
  TarSjis,     // ustar with raw Shift-JIS names
  TarNfd,      // ustar with raw UTF-8 names in their decomposed form, as a Mac writes them
  TarXzUtf8,   // pax, xz-compressed, UTF-8 names
  IsoJoliet,   // ISO 9660 with Joliet names
  IsoSjis,     // ISO 9660 without Joliet or Rock Ridge, raw Shift-JIS names
};

enum class DiskKind {
  Hdm1232,       // a raw 1232 KB floppy (1024-byte sectors) with its BPB
  Hdm1232NoBpb,  // the same without a BPB, known by its size and media byte
  Fdi1232,       // wrapped in an .FDI header
  D88,           // one disk in a .D88 file
  D88TwoDisks,   // the collection spread over two disks of one .D88 file
  Img1440,       // a raw 1.44 MB floppy (512-byte sectors)
  CdMode1,       // the raw-names ISO 9660 image in 2352-byte Mode 1 sectors
  CdMode2,       // the same in Mode 2 Form 1 sectors
};

// The archive's bytes; empty (and a test failure) when libarchive refuses.
std::string MakeArchive(ArchiveKind kind, const std::vector<ContainerMember>& members);
// The image's bytes (the disk tests' writers lay the volumes out).
std::string MakeDiskImage(DiskKind kind, const std::vector<ContainerMember>& members);
// Every file and folder under a host folder, with Shift-JIS names, sorted.
std::vector<ContainerMember> FolderMembers(const std::string& folder);
// The collection of the LZH fixtures (tests/fixtures/LEVEL2.LZH): a list
// file, 12 items with kana and kanji names, a subfolder and a kana folder,
// documents, the help file and a handled .TXT file.
std::vector<ContainerMember> FixtureCollection();
// The collection with a 13th item, ガイド (its picture a copy of SEA01.PI),
// whose voiced kana decompose in NFD.
std::vector<ContainerMember> WithVoicedKanaItem(std::vector<ContainerMember> members);
// The same names with their single-byte A-Z in lower case.
std::vector<ContainerMember> LowerCaseNames(std::vector<ContainerMember> members);
// Writes the members under a host folder with UTF-8 names.
void WriteMembers(const std::string& folder, const std::vector<ContainerMember>& members);
