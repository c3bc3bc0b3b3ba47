// Pictures of every kind and size through PiEncode and PiDecode: the same
// pixels, palette and position come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "pi/encoder_fixture.h"
#include "pi/pi_encoder.h"
#include "pi/pi_format.h"

namespace {

struct Kind {
  const char* Name;
  std::function<Picture(int, int, unsigned)> Make;
};

// The seed picks a flat colour from 0 to 15 or a stripes argument from 1 to 7; the gradient
// ignores it and depends on the size alone.
const Kind Kinds[] = {
    {"noise", [](int w, int h, unsigned seed) { return NoisePicture(w, h, seed); }},
    {"two-colour noise", [](int w, int h, unsigned seed) { return NoisePicture(w, h, seed, 2); }},
    {"flat",
     [](int w, int h, unsigned seed) { return FlatPicture(w, h, static_cast<std::uint8_t>(seed % 16)); }},
    {"stripes",
     [](int w, int h, unsigned seed) { return StripesPicture(w, h, 1 + static_cast<int>(seed % 7)); }},
    {"dithered gradient", [](int w, int h, unsigned) { return DitheredGradient(w, h); }},
};

using RoundTrip = EncoderTest;

// A failed ASSERT leaves only this function, so the caller goes on with its own checks. The sizes
// are compared first because std::mismatch below gets no end for the wanted pixels and would read
// past a shorter picture.
void ExpectSamePicture(const DecodedPicture& decoded, const Picture& picture) {
  ASSERT_EQ(decoded.Result, 0);
  ASSERT_EQ(decoded.Image.Width, picture.Width);
  ASSERT_EQ(decoded.Image.Height, picture.Height);
  ASSERT_EQ(decoded.Image.Pixels.size(), picture.Pixels.size());
  // Only a difference is searched for its first pixel, so a failure names one place: at width 8,
  // index 19 is pixel 3,2.
  if (decoded.Image.Pixels == picture.Pixels) return;
  auto [got, wanted] =
      std::mismatch(decoded.Image.Pixels.begin(), decoded.Image.Pixels.end(), picture.Pixels.begin());
  auto at = static_cast<std::size_t>(got - decoded.Image.Pixels.begin());
  FAIL() << "pixel " << at % picture.Width << "," << at / picture.Width << " is " << int(*got) << ", not "
         << int(*wanted);
}

// Chosen sizes: the narrowest and widest, widths that are not multiples of 4
// or 8, heights that are not multiples of 4, beyond 640 x 400.
TEST_F(RoundTrip, ChosenSizesOfEveryKind) {
  // The widths are all even and at least 8.
  const std::pair<int, int> sizes[] = {{8, 1},    {10, 3},    {14, 5},    {22, 2},    {8, 800},
                                       {318, 7},  {640, 400}, {642, 401}, {1280, 13}, {1000, 430},
                                       {1278, 6}, {100, 4},   {102, 9}};
  unsigned seed = 1;
  for (const Kind& kind : Kinds) {
    for (auto [width, height] : sizes) {
      SCOPED_TRACE(testing::Message() << kind.Name << " " << width << "x" << height);
      // Make gets the old seed; Encode and the palette check below both use the raised one, so
      // they must stay on the same side of the increment.
      Picture picture = kind.Make(width, height, seed++);
      std::string path = PathOf("trip.pi");
      ASSERT_EQ(Encode(picture, path, 0, 0, 0, TestPalette(seed)), 0);
      DecodedPicture decoded = Decode(path);
      ExpectSamePicture(decoded, picture);
      EXPECT_EQ(decoded.Palette, TestPalette(seed));
    }
  }
}

// Random sizes and kinds, with random positions and options.
TEST_F(RoundTrip, RandomPictures) {
  // The fixed seed gives the same 120 cases in every run. An added or removed draw changes the
  // cases that follow it.
  std::mt19937 random(77);
  for (int i = 0; i < 120; ++i) {
    // Even widths from 8 to 8 + 2 x 636 = 1280.
    int width = 8 + 2 * static_cast<int>(random() % 637);
    // One picture in ten may have up to 800 lines, the others up to 40.
    int height = 1 + static_cast<int>(random() % (i % 10 == 0 ? 800 : 40));
    const Kind& kind = Kinds[random() % std::size(Kinds)];
    auto x = static_cast<std::int16_t>(random() % 3 == 0 ? 0 : random() % 2000);
    auto y = static_cast<std::int16_t>(random() % 3 == 0 ? 0 : random() % 2000);
    auto options = static_cast<std::uint8_t>(random() % 4);
    SCOPED_TRACE(testing::Message() << kind.Name << " " << width << "x" << height << " at " << x << "," << y
                                    << " options " << int(options));
    Picture picture = kind.Make(width, height, static_cast<unsigned>(i));
    PaletteBytes palette = TestPalette(static_cast<unsigned>(i));
    std::string path = PathOf("random.pi");
    ASSERT_EQ(Encode(picture, path, x, y, options, palette, "random"), 0);
    DecodedPicture decoded = Decode(path);
    ExpectSamePicture(decoded, picture);
    PaletteBytes expected{};
    // With SaveDefaultPalette the palette given to Encode must not come back; DefaultPalette is
    // expected in its place.
    std::copy_n(options & SaveDefaultPalette ? DefaultPalette : palette.data(), 48, expected.begin());
    EXPECT_EQ(decoded.Palette, expected);
    EXPECT_EQ(decoded.X, x);
    EXPECT_EQ(decoded.Y, y);
  }
}

// Flat areas long enough for runs of 65,536 pairs and more, up to the longest
// area the encoder takes.
TEST_F(RoundTrip, VeryLongRuns) {
  // 1024 x 128 is exactly 65,536 pairs and one more line goes past that; 1280 x 205 is 131,200
  // pairs, just over twice 65,536. 65,535 is the largest height that 16 bits hold.
  const std::pair<int, int> sizes[] = {{1024, 128}, {1024, 129}, {1280, 205}, {1280, 210}, {1280, 65535}};
  for (auto [width, height] : sizes) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    Picture picture = FlatPicture(width, height, 9);
    // The last pair becomes 9, 3, so the run has to stop one pair before the picture's end, and a
    // length that is off by one shows up in the comparison.
    picture.Pixels[picture.Pixels.size() - 1] = 3;  // a last pair that breaks the run
    std::string path = PathOf("long.pi");
    ASSERT_EQ(Encode(picture, path), 0);
    ExpectSamePicture(Decode(path), picture);
  }
}

}  // namespace
