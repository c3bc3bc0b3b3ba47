// The tests' raw CD image writer; see cd_image_writer.h.
#include "disk/cd_image_writer.h"

#include <algorithm>

namespace {

constexpr unsigned RawSectorBytes = 2352;
constexpr std::uint64_t PregapFrames = 150;  // a data track's first sector lies at 00:02:00

// Packs two decimal digits into one byte, so 59 becomes 5 * 16 + 9 = 59h. It holds for 0 to 99.
std::uint8_t Bcd(std::uint64_t value) { return static_cast<std::uint8_t>(value / 10 * 16 + value % 10); }

}  // namespace

std::vector<std::uint8_t> RawSector(std::span<const std::uint8_t> data, std::uint64_t lba, int mode) {
  std::vector<std::uint8_t> sector(RawSectorBytes, 0);
  // Ten bytes of FFh between two zeros, at 0 and 11, form the sync pattern.
  std::fill(sector.begin() + 1, sector.begin() + 11, 0xFF);
  // Sector 0 becomes frame 150, which the header states as 00:02:00.
  std::uint64_t frame = lba + PregapFrames;
  sector[12] = Bcd(frame / 75 / 60);
  sector[13] = Bcd(frame / 75 % 60);
  sector[14] = Bcd(frame % 75);
  sector[15] = static_cast<std::uint8_t>(mode);
  std::size_t at = 16;
  if (mode == 2) {
    // The four subheader bytes stand twice; 08h marks data, with the Form 2 bit clear.
    const std::uint8_t subheader[] = {0, 0, 0x08, 0, 0, 0, 0x08, 0};
    std::copy(std::begin(subheader), std::end(subheader), sector.begin() + 16);
    at = 24;
  }
  std::copy(data.begin(), data.end(), sector.begin() + static_cast<std::ptrdiff_t>(at));
  return sector;
}

// The length of iso must be a multiple of 2048, as each step takes a whole sector from it.
std::vector<std::uint8_t> RawImage(const std::vector<std::uint8_t>& iso, int mode) {
  std::vector<std::uint8_t> image;
  for (std::size_t lba = 0; lba * 2048 < iso.size(); ++lba) {
    std::vector<std::uint8_t> sector = RawSector(std::span(iso).subspan(lba * 2048, 2048), lba, mode);
    image.insert(image.end(), sector.begin(), sector.end());
  }
  return image;
}

