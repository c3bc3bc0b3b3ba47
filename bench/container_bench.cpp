// Collections in containers against the same collection in a folder: the
// whole pxavu process from its start to the first frame (the opening
// picture's first fade step), and one menu page composed in-process from
// the container's files. The collection is the LZH fixture's (13 pictures,
// Shift-JIS names); the 20 MB LZH holds it after 20 MB of other files (stored,
// -lh0-), so that every header before the list file has to be walked.
//
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-release pxavu pxavu_bench && build-release/pxavu_bench --benchmark_filter=Container
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/data_area.h"
#include "bench_host.h"
#include "catalogue/catalogue.h"
#include "disk/fat_image_writer.h"
#include "host/container/container_volume.h"
#include "host/posix/container_file.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "menu/index_picture.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned BenchParagraphs = 40000;
constexpr int FillerFiles = 20;
constexpr std::size_t FillerBytes = 1u << 20;

struct Member {
  std::string Name;  // Shift-JIS, "\" between folders
  std::string Bytes;
};

std::vector<Member> FixtureMembers() {
  std::string error;
  auto volume = OpenContainerFile(std::string(PXAVU_SOURCE_DIR) + "/tests/fixtures/LEVEL2.LZH", {}, error);
  std::vector<Member> members;
  if (volume == nullptr) return members;
  for (const ContainerEntry* entry : volume->Files()) members.push_back({entry->DosPath, *volume->Read(*entry, error)});
  return members;
}

std::uint16_t Crc16(const std::string& bytes) {
  std::uint16_t crc = 0;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// One level-0 entry, stored: header size and checksum, "-lh0-", sizes, time,
// attribute, level, name, CRC-16 of the data; then the data.
std::string LzhEntry(const Member& member) {
  std::string header = "-lh0-";
  PutLe(header, static_cast<std::uint32_t>(member.Bytes.size()), 4);
  PutLe(header, static_cast<std::uint32_t>(member.Bytes.size()), 4);
  PutLe(header, 0x1C210000, 4);  // 1994-01-01
  header += '\x20';
  header += '\0';
  header += static_cast<char>(member.Name.size());
  header += member.Name;
  PutLe(header, Crc16(member.Bytes), 2);
  unsigned sum = 0;
  for (unsigned char byte : header) sum += byte;
  return std::string(1, static_cast<char>(header.size())) + static_cast<char>(sum & 0xFF) + header + member.Bytes;
}

std::string BigLzh(const std::vector<Member>& members) {
  std::string lzh;
  for (int i = 0; i < FillerFiles; ++i) {
    std::string bytes(FillerBytes, '\0');
    for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<char>((b * 2654435761u >> 13) + i);
    lzh += LzhEntry({"FILL" + std::to_string(i) + ".DAT", bytes});
  }
  for (const Member& member : members) lzh += LzhEntry(member);
  return lzh + std::string(1, '\0');
}

std::string Floppy(const std::vector<Member>& members) {
  std::vector<FatImageItem> items;
  std::vector<std::string> folders;
  for (const Member& member : members) {
    std::vector<std::string> path = SplitDosPath(member.Name);
    if (path.size() == 2 && std::find(folders.begin(), folders.end(), path[0]) == folders.end()) {
      folders.push_back(path[0]);
      items.push_back({{path[0]}, "", true});
    }
    items.push_back({path, member.Bytes, false});
  }
  std::vector<std::uint8_t> bytes = WriteFatImage(Layout1232K(), items).Bytes;
  return std::string(bytes.begin(), bytes.end());
}

void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The collection as a folder (Arg 0), a 20 MB LZH (1) and a 1232 KB floppy (2).
struct Collections {
  std::string Root;
  Collections() {
    char pattern[] = "/tmp/pxavu-container-bench-XXXXXX";
    Root = mkdtemp(pattern);
    std::vector<Member> members = FixtureMembers();
    for (const Member& member : members) {
      std::string utf8 = SjisToUtf8(member.Name);
      for (char& c : utf8) c = c == '\\' ? '/' : c;
      Write(Root + "/folder/" + utf8, member.Bytes);
    }
    Write(Root + "/lzh/GALLERY.LZH", BigLzh(members));
    Write(Root + "/floppy/GALLERY.HDM", Floppy(members));
    Write(Root + "/first-frame.script", "wait 1\n");
  }
  ~Collections() { fs::remove_all(Root); }
  std::string Folder(int which) const { return Root + (which == 0 ? "/folder" : which == 1 ? "/lzh" : "/floppy"); }
  std::string Argument(int which) const { return which == 0 ? "GALLERY.LST" : which == 1 ? "GALLERY.LZH" : "GALLERY.HDM"; }
};

const Collections& TheCollections() {
  static Collections collections;
  return collections;
}

// pxavu headless on a script that ends with the first frame.
double RunToFirstFrame(const Collections& collections, int which) {
  std::string pxavu = std::string(PXAVU_BINARY_DIR) + "/pxavu";
  std::string script = collections.Root + "/first-frame.script";
  std::string cache = "XDG_CACHE_HOME=" + collections.Root + "/cache";
  std::string argument = collections.Argument(which);
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    if (chdir(collections.Folder(which).c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    char* argv[] = {pxavu.data(), const_cast<char*>("--headless"), const_cast<char*>("--script"), script.data(),
                    argument.data(), nullptr};
    char* envp[] = {cache.data(), nullptr};
    execve(pxavu.c_str(), argv, envp);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The script's end after the first frame is exit code 124; anything else did not get there.
  return WIFEXITED(status) && WEXITSTATUS(status) == 124 ? seconds : -1;
}

void BM_ContainerFirstFrame(benchmark::State& state) {
  const Collections& collections = TheCollections();
  for (auto _ : state) {
    double seconds = RunToFirstFrame(collections, static_cast<int>(state.range(0)));
    if (seconds < 0) state.SkipWithError("pxavu did not reach its first frame");
    state.SetIterationTime(seconds < 0 ? 0 : seconds);
  }
}
BENCHMARK(BM_ContainerFirstFrame)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Menu page 0 composed from the collection's files: the folder's, or a
// container's opened afresh (every file unpacked on the way, as on a first
// visit), its page written into the overlay.
void BM_ContainerMenuCompose(benchmark::State& state) {
  const Collections& collections = TheCollections();
  int which = static_cast<int>(state.range(0));
  std::string previous = fs::current_path().string();
  fs::current_path(collections.Folder(which));
  BenchHost host;
  std::vector<std::uint8_t> memory(static_cast<std::size_t>(BenchParagraphs) * 16);
  MachineReset(&host);
  MapMemory(WorkBufferSegment, memory.data(), static_cast<std::uint32_t>(memory.size()));
  ResetDataArea();
  WorkBuffer = WorkBufferSegment;
  WorkBufferParagraphs = BenchParagraphs;
  const std::string overlay = collections.Root + "/cache/compose";
  for (auto _ : state) {
    state.PauseTiming();
    std::string error;
    fs::remove_all(overlay);
    fs::remove("GALLERY.LST0.pi");
    auto volume = which == 0 ? nullptr : OpenContainerFile(collections.Argument(which), {}, error);
    host.Mount(CollectionMount{volume, {}, which == 0 ? "" : overlay});
    ListPath.Assign("GALLERY.LST");
    ParseListFile(ListPath.View());
    state.ResumeTiming();
    MenuPage = 0;
    GraphicsPage = 0;
    LoadMenuPage();
    benchmark::DoNotOptimize(LoadResult);
  }
  host.Mount(CollectionMount{});
  MachineReset(nullptr);
  MapMemory(0, nullptr, 0);
  fs::current_path(previous);
}
BENCHMARK(BM_ContainerMenuCompose)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
