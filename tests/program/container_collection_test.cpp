// One collection with Shift-JIS names (kana and kanji, a 5Ch trail byte, a
// subfolder, a kana folder, a document, the help file, a handled .TXT file)
// played from every kind of container and from folders as extractors leave
// them: each run shows the same menu page, pictures, document and help as
// the run from the UTF-8 folder, pixel for pixel; a container stays as it was,
// nothing is written beside it, and its menu page is cached in the overlay,
// which the next run reads first.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "fault_fixture.h"
#include "host/container/dos_names.h"
#include "machine/sjis.h"
#include "support/container_files.h"
#include "support/pxavu_process.h"

using namespace faulttest;
namespace fs = std::filesystem;

namespace {

// The cell's point in a menu script.
std::string PointAt(int cell) {
  return "move " + std::to_string((cell % 5) * 128 + 64) + " " + std::to_string((cell / 5 + 1) * 80 + 40) + "\n";
}

// Opens a cell, snaps what it shows (after a key for a picture's document)
// and closes it with the pointer on the bar, where a select key selects
// nothing.
std::string OpenAndSnap(int cell, const std::string& snapshot, bool document) {
  std::string script = PointAt(cell) + "wait 5\nclick left\nwait 200\n";
  if (document) script += "press space\nwait 20\n";
  return script + "snap " + snapshot + "\nmove 100 10\nwait 5\npress space\nwait 100\npress space\nwait 150\n";
}

// The cells of the fixture collection's items.
constexpr int CatWithDocument = 2, Hyoshi = 5, SubPic = 6, ReadmeOnly = 7, KanaFolder = 10;

const std::string TourScript = "wait 250\nmove 100 10\nwait 5\nsnap menu.png\n" +
                               OpenAndSnap(Hyoshi, "hyoshi.png", false) +
                               OpenAndSnap(SubPic, "sub.png", false) +
                               OpenAndSnap(KanaFolder, "kana.png", false) +
                               OpenAndSnap(CatWithDocument, "cat-document.png", true) +
                               OpenAndSnap(ReadmeOnly, "readme.png", false) +
                               "type pf4\nwait 20\nsnap help.png\npress space\nwait 100\ntype pf5\nwait 100\n";
const std::string MenuOnlyScript = "wait 250\nmove 100 10\nwait 5\nsnap menu.png\ntype pf5\nwait 100\n";
const std::vector<std::string> TourSnapshots = {"menu.png",         "hyoshi.png", "sub.png", "kana.png",
                                                "cat-document.png", "readme.png", "help.png"};

// The item the folder tests add: ガイド, whose voiced kana decompose.
constexpr int Guide = 12;
const std::string GuideScript = "wait 250\n" + OpenAndSnap(Guide, "guide.png", false) + "type pf5\nwait 100\n";

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> EntriesUnder(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every index picture under a folder.
std::vector<std::string> CachedPages(const std::string& folder) {
  std::vector<std::string> pages;
  if (!fs::exists(folder)) return pages;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && FileBytes(entry.path().string()).substr(0, 12) == "PiPXA INDEX\x1a") {
      pages.push_back(entry.path().string());
    }
  }
  return pages;
}

// A cabinet of the collection's files under folder (not the menu page a run
// cached there), made by gcab (UTF-8 names).
std::string CabinetOf(const std::string& folder) {
  std::string files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).string();
    if (entry.is_regular_file() && name.rfind("GALLERY.LST0.", 0) != 0) files += " '" + name + "'";
  }
  const std::string cabinet = folder + "/../gallery.cab";
  std::string command = "cd '" + folder + "' && gcab -c -z '" + cabinet + "'" + files;
  EXPECT_EQ(std::system(command.c_str()), 0) << "gcab (tools/bootstrap installs it)";
  std::string bytes = FileBytes(cabinet);
  fs::remove(cabinet);
  return bytes;
}

class ContainerCollectionTest : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    char pattern[] = "/tmp/pxavu-containers-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    members_ = FixtureCollection();
    ASSERT_FALSE(members_.empty());
    WriteBytes(root_ + "/script.txt", TourScript);
    WriteBytes(root_ + "/menu-only.txt", MenuOnlyScript);
    WriteBytes(root_ + "/guide.txt", GuideScript);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    FaultTest::TearDown();
  }

  std::vector<std::string> Environment() const { return {"XDG_CACHE_HOME=" + root_ + "/cache", "HOME=" + root_}; }

  // Runs pxavu on the script in folder on argument; the snapshots go to
  // snaps/label.
  PxavuProcess Play(const std::string& folder, const std::string& argument, const std::string& label,
                    const std::string& script = "script.txt") {
    std::string snapshots = root_ + "/snaps/" + label;
    fs::create_directories(snapshots);
    return RunPxavuProcess(folder, {"--headless", "--script", root_ + "/" + script, "--snapshots", snapshots, argument},
                           Environment());
  }

  void ExpectSameAs(const std::string& baseline, const std::string& label,
                    const std::vector<std::string>& snapshots = TourSnapshots) {
    for (const std::string& snapshot : snapshots) {
      std::vector<std::uint8_t> expected, shown;
      int w = 0, h = 0;
      ASSERT_TRUE(ReadSnapshot(root_ + "/snaps/" + baseline + "/" + snapshot, expected, w, h)) << snapshot;
      ASSERT_TRUE(ReadSnapshot(root_ + "/snaps/" + label + "/" + snapshot, shown, w, h)) << label << " " << snapshot;
      EXPECT_TRUE(shown == expected) << label << ": " << snapshot << " differs from the UTF-8 folder's";
    }
  }

  // The run from the members in a folder with UTF-8 names, snapped as label.
  void PlayUtf8Folder(const std::vector<ContainerMember>& members, const std::string& label,
                      const std::string& script = "script.txt") {
    fs::create_directories(root_ + "/" + label);
    WriteMembers(root_ + "/" + label, members);
    PxavuProcess run = Play(root_ + "/" + label, "GALLERY.LST", label, script);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_EQ(run.Stderr, "");
  }

  std::string root_;
  std::vector<ContainerMember> members_;
};

TEST_F(ContainerCollectionTest, EveryContainerPlaysAsTheFolderDoes) {
  PlayUtf8Folder(members_, "utf8");
  struct Kind {
    const char* label;
    const char* file;
    std::function<std::string()> bytes;
  };
  auto archive = [this](ArchiveKind kind) { return [this, kind] { return MakeArchive(kind, members_); }; };
  auto disk = [this](DiskKind kind) { return [this, kind] { return MakeDiskImage(kind, members_); }; };
  auto fixture = [](const char* name) {
    return [name] { return FileBytes(std::string(PXAVU_SOURCE_DIR) + "/tests/fixtures/" + name); };
  };
  const Kind kinds[] = {
      {"lzh-level2", "GALLERY.LZH", fixture("LEVEL2.LZH")},
      {"lzh-lh6", "GALLERY.LZH", fixture("LH6.LZH")},
      {"zip-cp932", "GALLERY.ZIP", archive(ArchiveKind::ZipSjis)},
      {"zip-utf8", "gallery.zip", archive(ArchiveKind::ZipUtf8)},
      {"7z", "GALLERY.7Z", archive(ArchiveKind::SevenZip)},
      {"tar-raw", "GALLERY.TAR", archive(ArchiveKind::TarSjis)},
      {"tar-xz", "GALLERY.TAR.XZ", archive(ArchiveKind::TarXzUtf8)},
      {"iso-joliet", "GALLERY.ISO", archive(ArchiveKind::IsoJoliet)},
      {"iso-raw", "GALLERY.ISO", archive(ArchiveKind::IsoSjis)},
      {"named-oddly", "GALLERY.DAT", archive(ArchiveKind::ZipSjis)},  // known by content, not by name
      {"cab", "GALLERY.CAB", [this] { return CabinetOf(root_ + "/utf8"); }},
      {"floppy-1232k", "GALLERY.HDM", disk(DiskKind::Hdm1232)},
      {"floppy-no-bpb", "GALLERY.XDF", disk(DiskKind::Hdm1232NoBpb)},
      {"fdi", "GALLERY.FDI", disk(DiskKind::Fdi1232)},
      {"d88-two-disks", "GALLERY.D88", disk(DiskKind::D88TwoDisks)},
      {"floppy-1440k", "GALLERY.IMG", disk(DiskKind::Img1440)},
      {"cd-bin-mode2", "GALLERY.BIN", disk(DiskKind::CdMode2)},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.label);
    const std::string folder = root_ + "/kinds/" + kind.label;
    const std::string cache = root_ + "/cache";
    fs::create_directories(folder);
    const std::string bytes = kind.bytes();
    WriteBytes(folder + "/" + kind.file, bytes);
    fs::remove_all(cache);

    PxavuProcess run = Play(folder, kind.file, kind.label);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");
    ExpectSameAs("utf8", kind.label);
    EXPECT_EQ(FileBytes(folder + "/" + kind.file), bytes) << "the container changed";
    EXPECT_EQ(EntriesUnder(folder), std::vector<std::string>{kind.file}) << "something was written beside it";
    std::vector<std::string> pages = CachedPages(cache);
    ASSERT_EQ(pages.size(), 1u) << "the menu page is cached in the overlay";
    EXPECT_EQ(fs::path(pages[0]).filename(), "GALLERY.LST0.PI");

    // The next run takes the page from the overlay: one planted there shows.
    WriteBytes(pages[0], SolidBytes(5));
    run = Play(folder, kind.file, std::string(kind.label) + "-again", "menu-only.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(CellColour(root_ + "/snaps/" + kind.label + "-again/menu.png", 0), 5);
  }
}

// A CD image with its cue sheet: pxavu is given the sheet, which names the
// image beside it in another case, behind an audio track.
TEST_F(ContainerCollectionTest, ACueSheetAndItsImage) {
  PlayUtf8Folder(members_, "utf8");
  const std::string folder = root_ + "/cue";
  fs::create_directories(folder);
  const std::string audio(2352 * 300, '\0');
  WriteBytes(folder + "/GALLERY.BIN", audio + MakeDiskImage(DiskKind::CdMode1, members_));
  WriteBytes(folder + "/gallery.cue",
             "FILE \"gallery.bin\" BINARY\r\n"
             "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
             "  TRACK 02 MODE1/2352\r\n    INDEX 01 00:04:00\r\n");
  PxavuProcess run = Play(folder, "gallery.cue", "cue");
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  ExpectSameAs("utf8", "cue");
  EXPECT_EQ(EntriesUnder(folder), (std::vector<std::string>{"GALLERY.BIN", "gallery.cue"}));
}

// A handled file reaches its handler by the name it has on disk: inside a
// container, as a copy in a private folder that is gone once the handler
// has ended; in a folder that an extractor left in lower case, as that name.
TEST_F(ContainerCollectionTest, AHandlerGetsTheFileByItsRealName) {
  const std::string handler = root_ + "/record";
  const std::string log = root_ + "/handler.log";
  WriteBytes(handler, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log + "'\nstat -c %a \"$(dirname \"$1\")\" >> '" + log +
                          "'\ncat \"$1\" >> '" + log + "'\n");
  fs::permissions(handler, fs::perms::owner_all);
  std::vector<ContainerMember> members = members_;
  std::string note;
  for (ContainerMember& member : members) {
    if (member.Name == "GALLERY.LST") {
      std::size_t line = member.Bytes.find(".TXT\tcat");
      ASSERT_NE(line, std::string::npos);
      member.Bytes.replace(line, 8, ".TXT\t" + handler);
    }
    if (member.Name == "NOTE01.TXT") note = member.Bytes;
  }
  WriteBytes(root_ + "/open-note.txt", "wait 250\n" + OpenAndSnap(9, "note.png", false) + "type pf5\nwait 100\n");
  struct Case {
    const char* label;
    std::function<void(const std::string& folder)> write;
    std::string argument;
    bool copied;
  };
  const Case cases[] = {
      {"zip",
       [&](const std::string& folder) { WriteBytes(folder + "/GALLERY.ZIP", MakeArchive(ArchiveKind::ZipSjis, members)); },
       "GALLERY.ZIP", true},
      {"lower-case folder", [&](const std::string& folder) { WriteMembers(folder, LowerCaseNames(members)); },
       "gallery.lst", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string folder = root_ + "/handled-" + (c.copied ? "zip" : "folder");
    const std::string snapshots = root_ + "/snaps/" + c.label;
    fs::create_directories(folder);
    fs::create_directories(snapshots);
    c.write(folder);
    fs::remove(log);
    PxavuProcess run = RunPxavuProcess(
        folder, {"--headless", "--trust-handlers", "--script", root_ + "/open-note.txt", "--snapshots", snapshots, c.argument},
        {"XDG_CACHE_HOME=" + root_ + "/cache", "TMPDIR=" + root_,
         "COMSPEC=" + std::string(PXAVU_SOURCE_DIR) + "/tools/dos-shell"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::string logged = FileBytes(log);
    std::size_t first = logged.find('\n');
    ASSERT_NE(first, std::string::npos) << "the handler did not run";
    const std::string given = logged.substr(0, first);
    std::size_t second = logged.find('\n', first + 1);
    EXPECT_EQ(logged.substr(second + 1), note);
    if (!c.copied) {
      EXPECT_EQ(given, "note01.txt");
      continue;
    }
    EXPECT_EQ(fs::path(given).filename(), "NOTE01.TXT");
    EXPECT_EQ(fs::path(given).parent_path().parent_path(), fs::path(root_));
    EXPECT_EQ(logged.substr(first + 1, second - first), "700\n");
    EXPECT_FALSE(fs::exists(fs::path(given).parent_path())) << "the copy's folder is still there";
  }
}

// Folders as extractors leave them: raw Shift-JIS bytes, lower case, the
// decomposed names of a Mac.
TEST_F(ContainerCollectionTest, FoldersAsExtractorsLeaveThemPlayFully) {
  members_ = WithVoicedKanaItem(members_);
  PlayUtf8Folder(members_, "utf8");
  PlayUtf8Folder(members_, "utf8-guide", "guide.txt");
  struct Variant {
    const char* label;
    std::function<void(const std::string& folder)> write;
  };
  const Variant variants[] = {
      {"raw-bytes",
       [this](const std::string& folder) {
         for (const ContainerMember& member : members_) {
           fs::path path = fs::path(folder) / fs::path(member.Name);
           fs::create_directories(path.parent_path());
           WriteBytes(path.string(), member.Bytes);
         }
       }},
      {"lower-case", [this](const std::string& folder) { WriteMembers(folder, LowerCaseNames(members_)); }},
      {"decomposed",
       [this](const std::string& folder) {
         for (const ContainerMember& member : members_) {
           std::string name = NormalisedUtf8(SjisToUtf8(member.Name), true);
           fs::path path = fs::path(folder) / fs::path(name);
           fs::create_directories(path.parent_path());
           WriteBytes(path.string(), member.Bytes);
         }
       }},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.label);
    const std::string folder = root_ + "/folders/" + variant.label;
    fs::create_directories(folder);
    variant.write(folder);
    std::string list = variant.label == std::string("lower-case") ? "gallery.lst" : "GALLERY.LST";
    PxavuProcess run = Play(folder, list, variant.label);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");
    ExpectSameAs("utf8", variant.label);
    run = Play(folder, list, std::string(variant.label) + "-guide", "guide.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ExpectSameAs("utf8-guide", std::string(variant.label) + "-guide", {"guide.png"});
  }
}

}  // namespace
