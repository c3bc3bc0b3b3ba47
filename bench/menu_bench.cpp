// Menu pages on a demo-sized collection, headless: composing every page from
// scratch (21 decodes, 20 thumbnails and a save per full page), and loading
// the pages once they are cached.
//
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-release pxavu_bench && build-release/pxavu_bench --benchmark_filter=Menu
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/data_area.h"
#include "bench_host.h"
#include "machine/machine.h"
#include "menu/index_picture.h"
#include "pi/pi_decoder.h"
#include "pi/pi_encoder.h"
#include "present/picture_show.h"

namespace {

constexpr int SmallItems = 25;  // 640x400 pictures, and one 1120x750 after them
constexpr int PageCount = 2;
constexpr unsigned BenchParagraphs = 40000;

// A picture like the ones a collection holds: smooth shading, ordered-dithered
// to sixteen colours, with a different look per item.
struct BenchPicture {
  int Width, Height, Seed;
};

void ShadedLine(std::uint16_t line, std::uint8_t* colours, void* context) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const auto& picture = *static_cast<const BenchPicture*>(context);
  for (int x = 0; x < picture.Width; ++x) {
    double value =
        0.5 + 0.25 * std::sin(x * 0.011 + picture.Seed) + 0.25 * std::cos(line * 0.017 + picture.Seed * 0.7);
    int level = static_cast<int>(value * 15 * 16 + bayer[line % 4][x % 4]) / 16;
    colours[x] = static_cast<std::uint8_t>(level < 0 ? 0 : level > 15 ? 15 : level);
  }
}

void SavePicture(const std::string& name, int width, int height, int seed) {
  BenchPicture picture{width, height, seed};
  std::uint8_t palette[48];
  for (int entry = 0; entry < 16; ++entry) {
    palette[entry * 3] = static_cast<std::uint8_t>(entry * 16);
    palette[entry * 3 + 1] = static_cast<std::uint8_t>((entry * 16 + seed * 40) & 0xF0);
    palette[entry * 3 + 2] = static_cast<std::uint8_t>(240 - entry * 16);
  }
  PiLineSource source{ShadedLine, &picture};
  PiEncode(name, WorkBuffer, WorkBufferParagraphs, 0, 0, static_cast<std::uint16_t>(width),
           static_cast<std::uint16_t>(height), 0, palette, "bench", source);
}

// The collection in a temporary folder, which becomes the current directory.
struct BenchCollection {
  BenchHost Host;
  std::vector<std::uint8_t> Memory;
  std::string Folder, Previous;

  BenchCollection() {
    char pattern[] = "/tmp/pxavu-bench-XXXXXX";
    Folder = mkdtemp(pattern);
    Previous = std::filesystem::current_path().string();
    std::filesystem::current_path(Folder);
    ResetDataArea();
    MachineReset(&Host);
    Memory.assign(static_cast<std::size_t>(BenchParagraphs) * 16, 0);
    MapMemory(WorkBufferSegment, Memory.data(), static_cast<std::uint32_t>(Memory.size()));
    WorkBuffer = WorkBufferSegment;
    WorkBufferParagraphs = BenchParagraphs;
    ListPath.Assign("demo.lst");
    SavePicture("menu.pi", 640, 400, 99);
    for (int item = 0; item <= SmallItems; ++item) {
      ItemNames[item].Assign("pic" + std::to_string(item));
      ItemTitles[item].Assign("Picture " + std::to_string(item));
      bool large = item == SmallItems;
      SavePicture("pic" + std::to_string(item) + ".pi", large ? 1120 : 640, large ? 750 : 400, item);
    }
    FirstMenuItem = 0;
    LastItem = SmallItems;
  }
  ~BenchCollection() {
    MachineReset(nullptr);
    MapMemory(0, nullptr, 0);
    std::filesystem::current_path(Previous);
    std::filesystem::remove_all(Folder);
  }
  void RemovePages() {
    for (int page = 0; page < PageCount; ++page)
      std::filesystem::remove("demo.lst" + std::to_string(page) + ".pi");
  }
};

// Page 0 holds twenty 640x400 items; page 1 five more and the 1120x750 one.
void BM_MenuPageCompose(benchmark::State& state) {
  BenchCollection collection;
  auto page = static_cast<std::int16_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    collection.RemovePages();
    state.ResumeTiming();
    MenuPage = page;
    GraphicsPage = 0;
    LoadMenuPage();
    benchmark::DoNotOptimize(LoadResult);
  }
}
BENCHMARK(BM_MenuPageCompose)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MenuPageLoadCached(benchmark::State& state) {
  BenchCollection collection;
  collection.RemovePages();
  MenuPage = static_cast<std::int16_t>(state.range(0));
  LoadMenuPage();
  for (auto _ : state) {
    GraphicsPage = 0;
    LoadMenuPage();
    benchmark::DoNotOptimize(LoadResult);
  }
}
BENCHMARK(BM_MenuPageLoadCached)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One 128x80 thumbnail: 10,240 samples, each a page selection, four plane
// reads, a page selection and four plane read-modify-writes.
void BM_MenuThumbnail(benchmark::State& state) {
  BenchCollection collection;
  GraphicsPage = 0;
  SelectDrawPage(1);
  LoadPicture("pic1");
  SetCurrentPalette(CodecArea(WorkBuffer).Palette);
  for (auto _ : state) MakeThumbnail(256, 160);
}
BENCHMARK(BM_MenuThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace

// The benchmark executable is shared by several files; this entry is weak so
// that a file bringing its own BENCHMARK_MAIN takes precedence.
__attribute__((weak)) int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
