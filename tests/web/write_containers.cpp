// web_test_containers DIR: the LZH fixtures' collection as the browser tests
// open it: in DIR/folder with UTF-8 names (what native pxavu shows them),
// and packed as every kind of container the page reads, made by the
// container tests' own writers: DIR/GALLERY.HDM, .D88, SJIS.ZIP, UTF8.ZIP,
// GALLERY.7Z, JOLIET.ISO, SJIS.ISO, CD.BIN (raw 2352-byte sectors) and
// TWO.ZIP (two list files); and in
// DIR/dual and DUAL.ZIP with an item whose Shift-JIS name is also
// well-formed UTF-8; and in DIR/voiced and NFD.TAR with an item of voiced
// kana, its names decomposed in the archive as a Mac writes them.
#include <cstdio>
#include <string>
#include <vector>

#include "host/posix/safe_file.h"
#include "support/container_files.h"

namespace {

bool Write(const std::string& folder, const std::string& name, const std::string& bytes) {
  if (bytes.empty() || SafeFileWriteWhole(folder + "/" + name, bytes) != 0) {
    std::fprintf(stderr, "web_test_containers: cannot write %s/%s\n", folder.c_str(), name.c_str());
    return false;
  }
  return true;
}

// The collection with a second list file, OTHER.LST, naming its first items.
std::vector<ContainerMember> WithSecondList(std::vector<ContainerMember> members) {
  for (const ContainerMember& member : members) {
    if (member.Name == "GALLERY.LST") {
      members.push_back({"OTHER.LST", member.Bytes, false, ""});
      break;
    }
  }
  return members;
}

// The collection with its item ｻｸﾗ renamed ﾃｽ, whose Shift-JIS bytes C3 BD
// read as UTF-8 too ("ý").
std::vector<ContainerMember> WithNameValidInUtf8(std::vector<ContainerMember> members) {
  const std::string before = "\xBB\xB8\xD7", after = "\xC3\xBD";
  for (ContainerMember& member : members) {
    for (std::string* text : {&member.Name, &member.Bytes}) {
      if (text == &member.Bytes && member.Name != "GALLERY.LST") continue;
      for (std::size_t at = text->find(before); at != std::string::npos; at = text->find(before, at + after.size())) {
        text->replace(at, before.size(), after);
      }
    }
  }
  return members;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_test_containers DIR\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::vector<ContainerMember> members = FixtureCollection();
  WriteMembers(folder + "/folder", members);
  const std::vector<ContainerMember> dual = WithNameValidInUtf8(members);
  WriteMembers(folder + "/dual", dual);
  const std::vector<ContainerMember> voiced = WithVoicedKanaItem(members);
  WriteMembers(folder + "/voiced", voiced);
  const struct {
    const char* Name;
    std::string Bytes;
  } containers[] = {
      {"GALLERY.HDM", MakeDiskImage(DiskKind::Hdm1232, members)},
      {"GALLERY.D88", MakeDiskImage(DiskKind::D88, members)},
      {"SJIS.ZIP", MakeArchive(ArchiveKind::ZipSjis, members)},
      {"UTF8.ZIP", MakeArchive(ArchiveKind::ZipUtf8, members)},
      {"GALLERY.7Z", MakeArchive(ArchiveKind::SevenZip, members)},
      {"JOLIET.ISO", MakeArchive(ArchiveKind::IsoJoliet, members)},
      {"SJIS.ISO", MakeArchive(ArchiveKind::IsoSjis, members)},
      {"CD.BIN", MakeDiskImage(DiskKind::CdMode1, members)},
      {"TWO.ZIP", MakeArchive(ArchiveKind::ZipSjis, WithSecondList(members))},
      {"DUAL.ZIP", MakeArchive(ArchiveKind::ZipSjis, dual)},
      {"NFD.TAR", MakeArchive(ArchiveKind::TarNfd, voiced)},
  };
  bool written = true;
  for (const auto& container : containers) written = Write(folder, container.Name, container.Bytes) && written;
  return written ? 0 : 1;
}
