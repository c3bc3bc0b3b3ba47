// A full floppy read from memory: the volume listed and every file read, on
// a 2HD 1232 KB disk of 1024-byte sectors filled with pictures, as a plain
// sector dump and wrapped in a .D88 file (unwrapped on every run).
//
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-release pxavu_bench && build-release/pxavu_bench --benchmark_filter=Floppy
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "disk/fat_image_writer.h"
#include "disk/floppy_wrapper_writer.h"
#include "host/disk/disk_image.h"

namespace {

constexpr std::size_t FileBytes = 19000, MaxEntries = 4096, MaxFileBytes = 8u << 20;

// Sixty pictures of some 19 KB, a third of them in three folders: 1.1 MB of
// the disk's 1.2 MB.
std::vector<std::uint8_t> FullFloppy() {
  std::vector<FatImageItem> items;
  for (int folder = 0; folder < 3; ++folder) items.push_back({{"FOLDER" + std::to_string(folder)}, "", true});
  for (int i = 0; i < 60; ++i) {
    std::string bytes(FileBytes, '\0');
    for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<char>(b * 31 + i);
    std::string name = "PIC" + std::to_string(i) + ".PI";
    if (i % 3 == 0) {
      items.push_back({{"FOLDER" + std::to_string(i % 9 / 3), name}, bytes, false});
    } else {
      items.push_back({{name}, bytes, false});
    }
  }
  return WriteFatImage(Layout1232K(), items).Bytes;
}

std::size_t ReadEveryFile(const FlatDisk& disk, benchmark::State& state) {
  FatVolume volume;
  std::string error, bytes;
  if (!ReadFatVolume(disk, volume, error, MaxEntries)) state.SkipWithError(error.c_str());
  std::size_t total = 0;
  for (const FatEntry& entry : volume.Entries) {
    if (entry.IsDirectory) continue;
    if (!ReadFatFile(disk, volume, entry, bytes, error, MaxFileBytes)) state.SkipWithError(error.c_str());
    total += bytes.size();
  }
  return total;
}

void BM_FloppyReadWhole(benchmark::State& state) {
  FlatDisk disk{FullFloppy(), 1024};
  std::size_t total = 0;
  for (auto _ : state) {
    total = ReadEveryFile(disk, state);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
BENCHMARK(BM_FloppyReadWhole)->Unit(benchmark::kMicrosecond);

void BM_FloppyD88UnwrapAndReadWhole(benchmark::State& state) {
  const std::vector<std::uint8_t> file = WrapInD88(FullFloppy(), FloppyGeometry{77, 2, 8, 1024});
  std::size_t total = 0;
  for (auto _ : state) {
    std::vector<FlatDisk> disks;
    std::string error;
    if (!UnwrapFloppyImage(file, DiskImageKind::D88, disks, error)) state.SkipWithError(error.c_str());
    total = ReadEveryFile(disks.front(), state);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
BENCHMARK(BM_FloppyD88UnwrapAndReadWhole)->Unit(benchmark::kMicrosecond);

}  // namespace
