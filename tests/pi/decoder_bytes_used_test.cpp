// The decoder's count of the file bytes each group took: the same for every
// ReadBuffer size, and a group counted within a file's first bytes decodes
// from those bytes alone exactly as from the whole file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pi/decoder_fixture.h"

namespace {

using DecoderBytesUsed = DecoderTest;

struct GroupCounts {
  std::uint64_t BytesUsed = 0;  // the decoder's value for the group being handed over
  std::vector<std::uint64_t> PerGroup;
  std::vector<std::uint8_t> Pixels;
};

bool TakeCounted(CodecWorkArea& area, void* context) {
  auto& counts = *static_cast<GroupCounts*>(context);
  counts.PerGroup.push_back(counts.BytesUsed);
  const std::uint8_t* line = area.PixelBuffer + area.AreaStart;
  for (int r = 0; r < 4 && area.LinesLeft > 0; ++r, line += area.Width, --area.LinesLeft)
    counts.Pixels.insert(counts.Pixels.end(), line, line + area.Width);
  return area.LinesLeft == 0;
}

GroupCounts DecodeCounted(const std::string& path, std::uint16_t paragraphs) {
  GroupCounts counts;
  PiOutput output{TakeCounted, &counts, &counts.BytesUsed};
  EXPECT_EQ(PiDecode(path, 0x0100, paragraphs, 0, 0, 100, 0, output), 0);
  return counts;
}

int Noise(int x, int y) { return (x * 7 + y * 13 + (x * y) % 5) % 16; }

TEST_F(DecoderBytesUsed, CountsTheBytesEachGroupTook) {
  std::vector<std::uint8_t> expected;
  std::vector<std::uint8_t> whole = SpelledPicture(320, 203, Noise, expected);
  std::string path = WriteFile("noise.pi", whole);
  GroupCounts big = DecodeCounted(path, 40000);
  ASSERT_EQ(big.PerGroup.size(), 51u);
  EXPECT_TRUE(std::is_sorted(big.PerGroup.begin(), big.PerGroup.end()));
  EXPECT_LT(big.PerGroup.front(), big.PerGroup.back());
  // ReadBuffer of 112 bytes: hundreds of refills, the same counts.
  EXPECT_EQ(DecodeCounted(path, 530).PerGroup, big.PerGroup);

  std::size_t cutAt = whole.size() / 2;
  std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cutAt));
  GroupCounts shorter = DecodeCounted(WriteFile("cut.pi", cut), 530);
  std::size_t decided = 0;
  while (decided < shorter.PerGroup.size() && shorter.PerGroup[decided] <= cutAt) ++decided;
  EXPECT_GT(decided, 10u);
  EXPECT_LT(decided, shorter.PerGroup.size());
  std::size_t pixels = decided * 4 * 320;
  EXPECT_TRUE(std::equal(shorter.Pixels.begin(), shorter.Pixels.begin() + pixels, big.Pixels.begin()));
  // The next group read past the end: its pixels came from the zero bytes.
  EXPECT_GT(shorter.PerGroup[decided], cut.size());
}

}  // namespace
