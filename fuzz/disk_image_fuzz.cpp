// libFuzzer target: arbitrary bytes as a disk image. They are recognised,
// unwrapped as each floppy kind, every volume found is listed and each of
// its files read; the same bytes as a raw CD image and as a cue sheet. Every
// refusal must say why, what is read must be what the entries promise, and
// no mapped CD sector may lie outside the file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/disk/cd_sectors.h"
#include "host/disk/disk_image.h"

namespace disk_image_fuzz {

constexpr std::size_t MaxEntries = 512, MaxFileBytes = 1u << 20;

// Aborting is how a broken rule reaches libFuzzer, which then keeps the input as a crash; a plain
// return counts as a pass.
void Fail(const char* what) {
  std::fprintf(stderr, "disk image: %s\n", what);
  std::abort();
}

void ReadVolume(const FlatDisk& disk) {
  FatVolume volume;
  std::string error;
  if (!ReadFatVolume(disk, volume, error, MaxEntries)) {
    if (error.empty()) Fail("a volume refused without a reason");
    return;
  }
  if (volume.Entries.size() > MaxEntries) Fail("more entries than the limit");
  for (const FatEntry& entry : volume.Entries) {
    // Fresh for each entry, so bytes found here after a refusal can only come from that one call.
    std::string bytes;
    if (ReadFatFile(disk, volume, entry, bytes, error, MaxFileBytes)) {
      // A directory entry has to be refused, so a successful read of one fails here whatever its
      // size.
      if (entry.IsDirectory || bytes.size() != entry.Size) Fail("a file read to another size than its entry's");
    } else if (error.empty() || !bytes.empty()) {
      Fail("a file refused without a reason, or with bytes left");
    }
  }
}

void UnwrapAs(std::span<const std::uint8_t> file, DiskImageKind kind) {
  std::vector<FlatDisk> disks;
  std::string error;
  if (!UnwrapFloppyImage(file, kind, disks, error)) {
    if (error.empty() || !disks.empty()) Fail("an image refused without a reason, or with disks left");
    return;
  }
  std::uint64_t total = 0;
  for (const FlatDisk& disk : disks) {
    total += disk.Bytes.size();
    ReadVolume(disk);
  }
  // The limit holds for the sum over the disks, not for each one, as one file can unwrap to
  // several.
  if (total > MaxFloppyImageBytes) Fail("disks larger in all than the limit");
}

void CheckStream(const CdSectorLayout& layout, std::uint64_t fileSize) {
  std::uint64_t size = CdStreamSize(layout);
  // For a stream of 4096 bytes this probes 0, 2047, 2048, 4095, 4096 and 9096: the first four must
  // map to bytes, the last two to none. With an empty stream size - 1 wraps to the largest 64-bit
  // value, which still counts as past the end.
  for (std::uint64_t at : {std::uint64_t{0}, std::uint64_t{2047}, size / 2, size - 1, size, size + 5000}) {
    std::uint32_t left = 0;
    std::uint64_t offset = CdStreamToFileOffset(layout, at, left);
    if (at < size && (left == 0 || left > CdStreamSectorBytes)) Fail("a stream offset mapped to no bytes");
    if (at >= size && left != 0) Fail("an offset past the stream mapped to bytes");
    // Written as a subtraction because offset + left could wrap round; the first test keeps
    // fileSize - offset from going below zero. In a file of 5000 bytes, offset 4000 passes with
    // 1000 left and fails with 1001.
    if (left != 0 && (offset > fileSize || left > fileSize - offset)) Fail("a sector mapped outside the file");
  }
}

void ReadAsCd(std::span<const std::uint8_t> file) {
  CdSectorLayout layout;
  if (DetectRawCdLayout(file.first(std::min(file.size(), DiskImageHeadBytes)), file.size(), layout)) {
    CheckStream(layout, file.size());
  }
  std::string bin, error;
  std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  if (!ReadCueSheet(text, bin, layout, error)) {
    if (error.empty()) Fail("a cue sheet refused without a reason");
    return;
  }
  // The same bytes serve as the sheet and as the image it describes, so the layout is checked only
  // once it has been fitted to their size.
  if (FitCdLayoutToFile(layout, file.size(), error)) CheckStream(layout, file.size());
}

void DiskImageCase(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> file(data, size);
  DiskImageKind kind = RecogniseDiskImage(file.first(std::min(size, DiskImageHeadBytes)), size);
  // Recognising an FDI file promises that it unwraps; the other kinds are not held to this.
  if (kind == DiskImageKind::Fdi) {
    std::vector<FlatDisk> disks;
    std::string error;
    if (!UnwrapFloppyImage(file, kind, disks, error)) Fail("a recognised FDI file that does not unwrap");
  }
  // Each kind is tried whatever was recognised, so the unwrapping also meets input that
  // recognition would have turned away.
  for (DiskImageKind as : {DiskImageKind::RawFloppy, DiskImageKind::Fdi, DiskImageKind::D88}) UnwrapAs(file, as);
  ReadAsCd(file);
}

}  // namespace disk_image_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  disk_image_fuzz::DiskImageCase(data, size);
  return 0;
}
