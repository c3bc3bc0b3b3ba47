// Containers made hostile on purpose, each played by the real pxavu in a
// child process: a file that unpacks to a gigabyte (saying so, or claiming
// a thousand bytes), an entry named ../../x.pi, a FAT chain that loops,
// archives cut short, a D88 track past the end of the file. Each run ends by
// itself with a clear line on standard error (the item without its file, or
// the container refused), holds no more memory than the unpack limit
// allows, and writes nothing outside the cache overlay.
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "disk/fat_image_writer.h"
#include "disk/floppy_wrapper_writer.h"
#include "fault_fixture.h"
#include "support/container_files.h"
#include "support/pxavu_process.h"

using namespace faulttest;
namespace fs = std::filesystem;

namespace {

constexpr long MebibyteKilobytes = 1024;
// The unpack limit is 64 MiB; a reader without one would hold the whole
// gigabyte. The bound leaves room for the program and the sanitizers.
constexpr long PeakBoundKilobytes = 5 * 64 * MebibyteKilobytes;

// A raw deflate stream of `mebibytes` MiB of zero bytes: one compressed MiB
// that ends at a full flush (so that it refers to nothing before it),
// repeated, then an empty final block.
std::string DeflatedZeros(int mebibytes) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::string zeros(1u << 20, '\0'), piece(1u << 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(zeros.data());
  z.avail_in = static_cast<uInt>(zeros.size());
  z.next_out = reinterpret_cast<Bytef*>(piece.data());
  z.avail_out = static_cast<uInt>(piece.size());
  deflate(&z, Z_FULL_FLUSH);
  piece.resize(piece.size() - z.avail_out);
  deflateEnd(&z);
  std::string stream;
  for (int i = 0; i < mebibytes; ++i) stream += piece;
  return stream + std::string("\x03\x00", 2);
}

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

struct ZipMember {
  std::string Name, Data;  // Data as stored (deflated when Method is 8)
  unsigned Method = 0;
  std::uint32_t Crc = 0, Size = 0;  // the CRC and size the archive states
};

// A ZIP archive written by hand, so that it can state what it likes.
std::string HandMadeZip(const std::vector<ZipMember>& members) {
  std::string zip, directory;
  for (const ZipMember& m : members) {
    std::uint32_t offset = static_cast<std::uint32_t>(zip.size());
    std::string fields;
    Put16(fields, 20), Put16(fields, 0), Put16(fields, m.Method), Put32(fields, 0);
    Put32(fields, m.Crc), Put32(fields, static_cast<std::uint32_t>(m.Data.size())), Put32(fields, m.Size);
    Put16(fields, static_cast<unsigned>(m.Name.size())), Put16(fields, 0);
    Put32(zip, 0x04034b50);
    zip += fields + m.Name + m.Data;
    Put32(directory, 0x02014b50);
    Put16(directory, 20);
    directory += fields;
    Put16(directory, 0), Put16(directory, 0), Put16(directory, 0), Put32(directory, 0), Put32(directory, offset);
    directory += m.Name;
  }
  std::uint32_t start = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  Put32(zip, 0x06054b50), Put16(zip, 0), Put16(zip, 0);
  Put16(zip, static_cast<unsigned>(members.size())), Put16(zip, static_cast<unsigned>(members.size()));
  Put32(zip, static_cast<std::uint32_t>(directory.size())), Put32(zip, start), Put16(zip, 0);
  return zip;
}

ZipMember Stored(const std::string& name, const std::string& data) {
  return {name, data, 0, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                                          static_cast<uInt>(data.size()))),
          static_cast<std::uint32_t>(data.size())};
}

// A gigabyte of zero bytes, stating the size given.
ZipMember Bomb(std::uint32_t statedSize) {
  std::string zeros(1u << 20, '\0');
  uLong mebibyte = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
  uLong crc = 0;
  for (int i = 0; i < 1024; ++i) crc = crc32_combine(crc, mebibyte, 1 << 20);
  return {"BOMB.PI", DeflatedZeros(1024), 8, static_cast<std::uint32_t>(crc), statedSize};
}

class HostileContainer : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    char pattern[] = "/tmp/pxavu-hostile-container-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/collection");
    std::ofstream(root_ + "/script.txt") << "wait 250\nmove 100 10\nwait 5\nsnap page.png\ntype pf5\nwait 100\n";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    FaultTest::TearDown();
  }

  // Plays the container; checks the run's end, its memory, the lines it
  // wrote and that nothing but the overlay changed.
  void Play(const std::string& what, const std::string& bytes, const std::vector<std::string>& lines,
            bool okShows = true) {
    SCOPED_TRACE(what);
    const std::string folder = root_ + "/collection";
    std::ofstream(folder + "/HOSTILE", std::ios::binary) << bytes;
    PxavuProcess run = RunPxavuProcess(
        folder, {"--headless", "--script", root_ + "/script.txt", "--snapshots", root_, "HOSTILE"},
        {"XDG_CACHE_HOME=" + root_ + "/cache"});
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_LT(run.PeakKilobytes, PeakBoundKilobytes);
    for (const std::string& line : lines) EXPECT_NE(run.Stderr.find(line), std::string::npos) << line << "\n" << run.Stderr;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cache", "collection", "page.png", "script.txt"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    if (okShows) {
      EXPECT_EQ(CellColour(root_ + "/page.png", 1), ItemColour(0)) << "the item with its picture shows";
    }
    fs::remove_all(root_ + "/cache");
  }

  // Plays a container that is refused whole: one line, the exit code of a
  // list file that is not there, and nothing written.
  void PlayRefused(const std::string& what, const std::string& name, const std::string& bytes,
                   const std::string& line) {
    SCOPED_TRACE(what);
    const std::string folder = root_ + "/collection";
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    PxavuProcess run = RunPxavuProcess(folder, {"--headless", "--script", root_ + "/script.txt", name},
                                       {"XDG_CACHE_HOME=" + root_ + "/cache"});
    EXPECT_EQ(run.ExitCode, 255);
    EXPECT_EQ(run.Stderr.rfind(line, 0), 0u) << run.Stderr;
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
    EXPECT_FALSE(fs::exists(root_ + "/cache"));
    fs::remove(folder + "/" + name);
  }

  std::string root_;
};

TEST_F(HostileContainer, EachIsARefusalOrAnItemWithoutItsFile) {
  const std::string list = "#\r\nBOMB\r\nOK\r\n";
  const std::string ok = SolidBytes(ItemColour(0));
  const std::string menu = PictureBytes(menutest::MenuBackground());
  Play("a gigabyte that says so",
       HandMadeZip({Stored("PXAVU.LST", list), Stored("MENU.PI", menu), Bomb(1u << 30), Stored("OK.PI", ok)}),
       {"pxavu: HOSTILE: BOMB.PI: 1024 MiB unpacked, more than the 64 MiB a file may have; left out\n",
        "pxavu: 1 of the 2 pictures of PXAVU.LST is missing"});
  Play("a gigabyte that claims a thousand bytes",
       HandMadeZip({Stored("PXAVU.LST", list), Stored("MENU.PI", menu), Bomb(1000), Stored("OK.PI", ok)}),
       {"pxavu: HOSTILE: BOMB.PI: larger than 64 MiB unpacked; it counts as missing\n"});
  Play("an entry named ../../x.pi",
       MakeArchive(ArchiveKind::TarSjis, {{"PXAVU.LST", "#\r\nX\r\nOK\r\n..\\..\\X\r\n", false, ""},
                                          {"MENU.PI", menu, false, ""},
                                          {"../../X.PI", ok, false, ""},
                                          {"OK.PI", ok, false, ""}}),
       {"pxavu: 2 of the 3 pictures of PXAVU.LST are missing"});
  std::vector<ContainerMember> members = {{"PXAVU.LST", list, false, ""}, {"MENU.PI", menu, false, ""},
                                          {"OK.PI", ok, false, ""}, {"BOMB.PI", ok, false, ""}};
  std::string tar = MakeArchive(ArchiveKind::TarSjis, members);
  Play("an archive cut inside its last file", tar.substr(0, tar.find(ok, tar.find("BOMB.PI")) + 100),
       {"pxavu: HOSTILE: BOMB.PI: cut short (", "; left out\n", "pxavu: 1 of the 2 pictures of PXAVU.LST is missing"});
  FatImage floppy = WriteFatImage(Layout1232K(), {{{"PXAVU.LST"}, list, false},
                                                  {{"MENU.PI"}, menu, false},
                                                  {{"BOMB.PI"}, std::string(5000, 'x'), false},
                                                  {{"OK.PI"}, ok, false}});
  std::uint32_t first = floppy.FirstClusters[2];
  SetFatEntry(floppy, first + 1, first);  // the chain's second cluster leads back to its first
  Play("a FAT chain that loops", std::string(floppy.Bytes.begin(), floppy.Bytes.end()),
       {"pxavu: HOSTILE: BOMB.PI: ", "; it counts as missing\n"});
  std::vector<std::uint8_t> d88 = WrapInD88(WriteFatImage(Layout1232K(), {{{"PXAVU.LST"}, list, false}}).Bytes,
                                            FloppyGeometry{});
  PutLe(d88, 0x20 + 4 * 5, static_cast<std::uint32_t>(d88.size() + 4096), 4);
  PlayRefused("a D88 track offset past the end", "HOSTILE.D88", std::string(d88.begin(), d88.end()),
              "pxavu: HOSTILE.D88: disk 1 of the D88 file: track 5 lies past the end of the disk");
  std::ifstream in(std::string(PXAVU_SOURCE_DIR) + "/tests/fixtures/LEVEL2.LZH", std::ios::binary);
  std::string lzh((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Play("an LZH archive cut short", lzh.substr(0, lzh.size() * 3 / 5),
       {"pxavu: HOSTILE: ", "pictures of GALLERY.LST are missing (pitool check says which)\n"}, false);
}

}  // namespace
