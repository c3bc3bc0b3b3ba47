/*
 * Turns the sector layout of a raw CD image into byte arithmetic. A layout is first detected from
 * the head of the image or supplied by a caller, then cut to the file's real length, and only then
 * used to map stream offsets to file offsets. That order matters: the size and the mapping rely on
 * SectorCount, which is 0 until fitted when a cue sheet leaves the end open.
 */
#include "host/disk/cd_sectors.h"

#include <algorithm>

#include "host/disk/disk_bytes.h"

namespace {

constexpr std::uint8_t SyncPattern[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::size_t ModeAt = 15;
constexpr unsigned RawSectorBytes = 2352, Mode1DataAt = 16, Mode2Form1DataAt = 24;

}  // namespace

bool DetectRawCdLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize, CdSectorLayout& layout) {
  // ModeAt is the furthest byte read here, so this length check covers the 12-byte pattern as
  // well.
  if (head.size() <= ModeAt || fileSize < RawSectorBytes) return false;
  if (!std::equal(std::begin(SyncPattern), std::end(SyncPattern), head.begin())) return false;
  std::uint8_t mode = head[ModeAt];
  if (mode != 1 && mode != 2) return false;
  layout = CdSectorLayout{};
  layout.UserDataOffset = mode == 1 ? Mode1DataAt : Mode2Form1DataAt;
  layout.SectorSize = RawSectorBytes;
  layout.SectorCount = fileSize / RawSectorBytes;
  return true;
}

bool FitCdLayoutToFile(CdSectorLayout& layout, std::uint64_t fileSize, std::string& error) {
  // SectorSize is tested first because the subtraction is unsigned and would wrap below 2048. With
  // 2352-byte sectors the data may start at 304 at the latest.
  if (layout.SectorSize < CdStreamSectorBytes || layout.UserDataOffset > layout.SectorSize - CdStreamSectorBytes) {
    return Refuse(error, "its sectors of " + std::to_string(layout.SectorSize) + " bytes cannot hold " +
                             std::to_string(CdStreamSectorBytes) + " bytes of data at " +
                             std::to_string(layout.UserDataOffset));
  }
  if (layout.FirstSectorOffset >= fileSize) {
    return Refuse(error, "its data track starts at byte " + std::to_string(layout.FirstSectorOffset) +
                             ", past the end of the " + std::to_string(fileSize) + "-byte image");
  }
  // The check above keeps this subtraction from wrapping; a partial sector at the end is not
  // counted.
  std::uint64_t available = (fileSize - layout.FirstSectorOffset) / layout.SectorSize;
  if (available == 0) return Refuse(error, "its data track holds no whole sector");
  if (layout.SectorCount == 0 || layout.SectorCount > available) layout.SectorCount = available;
  return true;
}

std::uint64_t CdStreamSize(const CdSectorLayout& layout) { return layout.SectorCount * CdStreamSectorBytes; }

std::uint64_t CdStreamToFileOffset(const CdSectorLayout& layout, std::uint64_t streamOffset,
                                   std::uint32_t& bytesLeftInSector) {
  std::uint64_t sector = streamOffset / CdStreamSectorBytes;
  std::uint32_t within = static_cast<std::uint32_t>(streamOffset % CdStreamSectorBytes);
  if (sector >= layout.SectorCount) {
    bytesLeftInSector = 0;
    return 0;
  }
  bytesLeftInSector = CdStreamSectorBytes - within;
  // With Mode 1 data from byte 0, stream offset 5000 is sector 2, byte 904: file offset 2 x 2352 +
  // 16 + 904 = 5624, with 1144 bytes left.
  return layout.FirstSectorOffset + sector * layout.SectorSize + layout.UserDataOffset + within;
}
