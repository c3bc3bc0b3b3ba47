// The tests' container writer; see container_files.h.
#include "support/container_files.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <locale.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "disk/cd_image_writer.h"
#include "disk/fat_image_writer.h"
#include "disk/floppy_wrapper_writer.h"
#include "host/container/dos_names.h"
#include "machine/sjis.h"

namespace fs = std::filesystem;

namespace {

// libarchive reads and writes names in the thread's locale.
class ThreadLocale {
 public:
  // When the system lacks the named locale, newlocale gives 0; the thread then keeps its locale
  // and the destructor has nothing to undo.
  explicit ThreadLocale(const char* name) {
    locale_ = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
    if (locale_ != static_cast<locale_t>(0)) previous_ = uselocale(locale_);
  }
  ~ThreadLocale() {
    if (locale_ == static_cast<locale_t>(0)) return;
    // The thread must leave the locale before it is freed, since a locale in use may not be
    // released.
    uselocale(previous_);
    freelocale(locale_);
  }

 private:
  locale_t locale_ = static_cast<locale_t>(0), previous_ = static_cast<locale_t>(0);
};

// The kinds whose names go to libarchive as plain bytes, under the "C" locale. TarNfd is one of
// them although its names are UTF-8, because they must stay decomposed; the other kinds have their
// names set as UTF-8.
bool IsRaw(ArchiveKind kind) {
  return kind == ArchiveKind::ZipSjis || kind == ArchiveKind::TarSjis || kind == ArchiveKind::TarNfd ||
         kind == ArchiveKind::IsoSjis;
}

void SetFormat(archive* a, ArchiveKind kind) {
  switch (kind) {
    case ArchiveKind::ZipSjis:
    case ArchiveKind::ZipUtf8: archive_write_set_format_zip(a); break;
    case ArchiveKind::SevenZip: archive_write_set_format_7zip(a); break;
    case ArchiveKind::TarSjis:
    case ArchiveKind::TarNfd: archive_write_set_format_ustar(a); break;
    case ArchiveKind::TarXzUtf8:
      archive_write_set_format_pax(a);
      archive_write_add_filter_xz(a);
      break;
    case ArchiveKind::IsoJoliet:
      archive_write_set_format_iso9660(a);
      // The ISO writer adds Rock Ridge and Joliet unless told not to, and "!" turns an option off.
      // Here Joliet alone is left to carry the long names.
      archive_write_set_options(a, "!rockridge");
      break;
    case ArchiveKind::IsoSjis:
      archive_write_set_format_iso9660(a);
      archive_write_set_options(a, "!rockridge,!joliet,iso-level=3");
      break;
  }
}

// Collects the output in the std::string given as data. Returning the whole length tells
// libarchive that nothing of the buffer is left to write.
la_ssize_t AppendCallback(archive*, void* data, const void* buffer, std::size_t length) {
  static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), length);
  return static_cast<la_ssize_t>(length);
}

void WriteMember(archive* a, const ContainerMember& member, const std::string& name, bool raw) {
  archive_entry* entry = archive_entry_new();
  if (raw) {
    archive_entry_set_pathname(entry, name.c_str());
  } else {
    archive_entry_set_pathname_utf8(entry, SjisToUtf8(name).c_str());
  }
  // A fixed time keeps the members' dates the same from run to run.
  archive_entry_set_mtime(entry, 757382400, 0);  // 1994-01-01
  if (member.Folder) {
    archive_entry_set_filetype(entry, AE_IFDIR);
    archive_entry_set_perm(entry, 0755);
  } else if (!member.LinkTarget.empty()) {
    archive_entry_set_filetype(entry, AE_IFLNK);
    archive_entry_set_perm(entry, 0777);
    archive_entry_set_symlink(entry, member.LinkTarget.c_str());
  } else {
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    // The size goes into the header ahead of the data, so it has to be set before
    // archive_write_header.
    archive_entry_set_size(entry, static_cast<la_int64_t>(member.Bytes.size()));
  }
  if (archive_write_header(a, entry) != ARCHIVE_OK) ADD_FAILURE() << archive_error_string(a);
  if (!member.Bytes.empty()) archive_write_data(a, member.Bytes.data(), member.Bytes.size());
  archive_entry_free(entry);
}

// ASCII stand-ins for the non-ASCII components of the names, of the same
// length each ("QAA" for "ｱﾆﾒ", "QAB01.PI" for "ｾﾙ01.PI"), and the raw names
// they stand for.
std::map<std::string, std::string> StandIns(const std::vector<ContainerMember>& members) {
  std::map<std::string, std::string> standIns;
  int count = 0;
  for (const ContainerMember& member : members) {
    for (const std::string& component : SplitDosPath(member.Name)) {
      bool ascii = std::all_of(component.begin(), component.end(), [](char c) { return c > 0; });
      if (ascii || standIns.count(component) != 0) continue;
      std::string standIn = component;
      int n = count++;
      std::size_t placed = 0;
      for (std::size_t i = 0; i < standIn.size(); ++i) {
        auto byte = static_cast<std::uint8_t>(standIn[i]);
        if (byte < 0x80) continue;
        // A lead byte takes its trail byte along, even when that lies in the ASCII range: in 0x83
        // 0x5C both bytes are replaced, and the 0x5C is not left behind as a backslash.
        std::size_t width = IsSjisLeadByte(byte) && i + 1 < standIn.size() ? 2 : 1;
        for (std::size_t k = 0; k < width; ++k, ++placed) {
          // The first replaced byte becomes Q, the second counts n in letters and the rest carry n
          // / 26. With three bytes to replace, n = 0 gives QAA and n = 27 gives QBB, as 27 % 26
          // and 27 / 26 are both 1.
          standIn[i + k] = placed == 0 ? 'Q' : static_cast<char>('A' + (placed == 1 ? n % 26 : n / 26 % 26));
        }
        i += width - 1;
      }
      // Short names leave little room for the number: two different one-byte names both become Q.
      // Patch could not tell them apart, so the clash fails the test.
      for (const auto& [other, taken] : standIns) {
        if (taken == standIn) ADD_FAILURE() << "two names share the stand-in " << standIn;
      }
      standIns[component] = standIn;
    }
  }
  return standIns;
}

// Swaps whole components, not parts of them, and joins them with "/" again. A component that is
// not in the map is ASCII and stays as it is.
std::string StandInName(const std::string& name, const std::map<std::string, std::string>& standIns) {
  std::string result;
  for (const std::string& component : SplitDosPath(name)) {
    if (!result.empty()) result += '/';
    auto found = standIns.find(component);
    result += found != standIns.end() ? found->second : component;
  }
  return result;
}

void Patch(std::string& image, const std::map<std::string, std::string>& standIns) {
  for (const auto& [raw, standIn] : standIns) {
    for (std::size_t at = image.find(standIn); at != std::string::npos; at = image.find(standIn, at + 1)) {
      image.replace(at, raw.size(), raw);
    }
  }
}

}  // namespace

std::string MakeArchive(ArchiveKind kind, const std::vector<ContainerMember>& members) {
  bool raw = IsRaw(kind);
  // Set before the archive is made and kept until the function returns, because libarchive
  // converts names while it writes the members.
  ThreadLocale locale(raw ? "C" : "C.UTF-8");
  std::map<std::string, std::string> standIns;
  // For the other kinds the map stays empty, so the names go in as they are and Patch does
  // nothing.
  if (kind == ArchiveKind::IsoSjis) standIns = StandIns(members);
  std::string bytes;
  archive* a = archive_write_new();
  SetFormat(a, kind);
  // A value of 1 leaves the last block at its real length, without padding up to the block size.
  archive_write_set_bytes_in_last_block(a, 1);
  if (archive_write_open(a, &bytes, nullptr, AppendCallback, nullptr) != ARCHIVE_OK) {
    ADD_FAILURE() << archive_error_string(a);
  }
  for (const ContainerMember& member : members) {
    std::string name = standIns.empty() ? member.Name : StandInName(member.Name, standIns);
    // libarchive would compose the names it converts: these go as raw bytes.
    if (kind == ArchiveKind::TarNfd) name = NormalisedUtf8(SjisToUtf8(name), true);
    WriteMember(a, member, name, raw);
  }
  // Closing still sends output through AppendCallback, such as a ZIP's central directory, so the
  // bytes are complete, and can be patched, only after it.
  archive_write_close(a);
  archive_write_free(a);
  Patch(bytes, standIns);
  return bytes;
}

namespace {

// The members as the items of a FAT volume, each folder before what it holds.
std::vector<FatImageItem> FatItems(const std::vector<ContainerMember>& members) {
  std::vector<FatImageItem> items;
  std::set<std::vector<std::string>> folders;
  for (const ContainerMember& member : members) {
    std::vector<std::string> path = SplitDosPath(member.Name);
    // Adds the parents from the outside in: for A/B/C.PI first A, then A/B, then the file. The set
    // lets each folder through once, however many members lie in it.
    for (std::size_t depth = 1; depth < path.size(); ++depth) {
      std::vector<std::string> folder(path.begin(), path.begin() + static_cast<long>(depth));
      if (folders.insert(folder).second) items.push_back(FatImageItem{folder, "", true});
    }
    // A folder member adds no item of its own; folders come from the paths of the files and
    // folders inside them.
    if (!member.Folder) items.push_back(FatImageItem{path, member.Bytes, false});
  }
  return items;
}

std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<std::uint8_t> Flat(const FatImageLayout& layout, const std::vector<ContainerMember>& members) {
  return WriteFatImage(layout, FatItems(members)).Bytes;
}

}  // namespace

std::string MakeDiskImage(DiskKind kind, const std::vector<ContainerMember>& members) {
  FatImageLayout layout = Layout1232K();
  switch (kind) {
    case DiskKind::Hdm1232: return AsString(Flat(layout, members));
    case DiskKind::Hdm1232NoBpb:
      layout.WithBpb = false;
      return AsString(Flat(layout, members));
    case DiskKind::Fdi1232: return AsString(WrapInFdi(Flat(layout, members), FloppyGeometry{}));
    case DiskKind::D88: return AsString(WrapInD88(Flat(layout, members), FloppyGeometry{}));
    case DiskKind::D88TwoDisks: {
      // Splits the list in the middle, the odd member going to the second disk: 15 members become
      // 7 and 8. A folder with files in both halves is made on both disks, since FatItems runs for
      // each. The two images then simply follow one another in the file.
      std::vector<ContainerMember> first(members.begin(), members.begin() + static_cast<long>(members.size() / 2));
      std::vector<ContainerMember> second(members.begin() + static_cast<long>(members.size() / 2), members.end());
      return AsString(WrapInD88(Flat(layout, first), FloppyGeometry{})) +
             AsString(WrapInD88(Flat(layout, second), FloppyGeometry{}));
    }
    case DiskKind::Img1440: return AsString(Flat(Layout1440K(), members));
    case DiskKind::CdMode1:
    case DiskKind::CdMode2: {
      // The CD kinds start from the same image as IsoSjis, already patched; RawImage then only has
      // to put it into raw sectors of the chosen mode.
      std::string iso = MakeArchive(ArchiveKind::IsoSjis, members);
      return AsString(RawImage(std::vector<std::uint8_t>(iso.begin(), iso.end()), kind == DiskKind::CdMode1 ? 1 : 2));
    }
  }
  return {};
}

std::vector<ContainerMember> FolderMembers(const std::string& folder) {
  std::vector<ContainerMember> members;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    ContainerMember member;
    member.Name = Utf8ToSjis(fs::relative(entry.path(), folder).string());
    member.Folder = entry.is_directory();
    if (!member.Folder) {
      std::ifstream in(entry.path(), std::ios::binary);
      member.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    members.push_back(std::move(member));
  }
  // The directory iterator gives no fixed order. Sorted by name, the result is the same on each
  // run, and a folder comes before what it holds because its name is a prefix of theirs.
  std::sort(members.begin(), members.end(),
            [](const ContainerMember& a, const ContainerMember& b) { return a.Name < b.Name; });
  return members;
}

std::vector<ContainerMember> FixtureCollection() {
  // archive_entry_pathname gives names in the thread's locale, so it must be a UTF-8 one for the
  // conversion back to Shift-JIS below.
  ThreadLocale locale("C.UTF-8");
  std::vector<ContainerMember> members;
  archive* a = archive_read_new();
  archive_read_support_format_lha(a);
  // Tells libarchive which code page the names in the LZH headers are in.
  archive_read_set_options(a, "hdrcharset=CP932");
  std::string path = std::string(PXAVU_SOURCE_DIR) + "/tests/fixtures/LEVEL2.LZH";
  if (archive_read_open_filename(a, path.c_str(), 65536) != ARCHIVE_OK) ADD_FAILURE() << "cannot read " << path;
  archive_entry* entry = nullptr;
  while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
    ContainerMember member;
    member.Name = Utf8ToSjis(archive_entry_pathname(entry));
    char block[4096];
    // Both the end of the member (0) and an error (negative) end the loop.
    for (la_ssize_t got; (got = archive_read_data(a, block, sizeof block)) > 0;) {
      member.Bytes.append(block, static_cast<std::size_t>(got));
    }
    members.push_back(std::move(member));
  }
  archive_read_free(a);
  return members;
}

std::vector<ContainerMember> WithVoicedKanaItem(std::vector<ContainerMember> members) {
  const std::string guide = "\x83\x4B\x83\x43\x83\x68";  // ガイド
  for (ContainerMember& member : members) {
    // The new line goes before the last 0x1A, the DOS end-of-file mark, so that it still counts as
    // text. The list must contain that byte: without it rfind gives npos and insert throws.
    if (member.Name == "GALLERY.LST") member.Bytes.insert(member.Bytes.rfind('\x1a'), guide + "\t" + guide + "\r\n");
  }
  // The new member copies the picture's bytes before push_back can move the vector's storage, so
  // using the iterator there is fine. When SEA01.PI is absent, the test fails and no picture is
  // added.
  auto sea = std::find_if(members.begin(), members.end(), [](const ContainerMember& m) { return m.Name == "SEA01.PI"; });
  if (sea == members.end()) ADD_FAILURE() << "the collection has no SEA01.PI";
  else members.push_back({guide + ".PI", sea->Bytes, false, ""});
  return members;
}

std::vector<ContainerMember> LowerCaseNames(std::vector<ContainerMember> members) {
  for (ContainerMember& member : members) {
    std::string& name = member.Name;
    for (std::size_t i = 0; i < name.size(); ++i) {
      auto byte = static_cast<std::uint8_t>(name[i]);
      // Skips the trail byte, which may look like a capital: ア is 0x83 0x41, and changing the 0x41
      // to 0x61 would make it another character.
      if (IsSjisLeadByte(byte)) ++i;
      else if (byte >= 'A' && byte <= 'Z') name[i] = static_cast<char>(byte - 'A' + 'a');
    }
  }
  return members;
}

void WriteMembers(const std::string& folder, const std::vector<ContainerMember>& members) {
  for (const ContainerMember& member : members) {
    fs::path path = fs::path(folder) / fs::path(SjisToUtf8(member.Name));
    std::error_code ignored;
    if (member.Folder) {
      fs::create_directories(path, ignored);
      continue;
    }
    // Each file makes its own parent folders, so the members may come in any order and need not
    // list their folders. LinkTarget is not used here.
    fs::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    out.write(member.Bytes.data(), static_cast<std::streamsize>(member.Bytes.size()));
  }
}
