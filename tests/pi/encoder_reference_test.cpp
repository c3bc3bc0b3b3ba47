// The encoder against a plain model of its search: the whole picture in one
// array, the longest match to the end of the picture at every pair, ties to
// the lowest position. The encoder holds only six lines at a time and carries
// runs from area to area; both must write the same stream.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pi/encoder_fixture.h"
#include "pi/pi_format.h"

namespace {

struct Model {
  std::vector<std::uint8_t> Sequence;  // two history lines, then the picture
  std::size_t Width = 0;
  std::uint8_t Lists[16][16] = {};
  std::string Bits;

  void Put(std::uint64_t code, int count) {
    for (int bit = count - 1; bit >= 0; --bit) Bits += ((code >> bit) & 1) ? '1' : '0';
  }
  void Put(PiCode code) { Put(code.Bits, code.Count); }
  void Colour(std::uint8_t previous, std::uint8_t colour) {
    std::uint8_t* list = Lists[previous];
    int j = 0;
    while (list[j] != colour) ++j;
    Put(PiColourCodes[j]);
    for (; j > 0; --j) list[j] = list[j - 1];
    list[0] = colour;
  }
  void Length(std::uint32_t pairs) {
    PiLongCode code = PiLengthCode(pairs);
    Put(code.Bits, code.Count);
  }
  std::size_t Match(std::size_t at, std::size_t distance) const {
    std::size_t pairs = 0;
    for (; at < Sequence.size(); at += 2, ++pairs) {
      if (Sequence[at] != Sequence[at - distance] || Sequence[at + 1] != Sequence[at + 1 - distance]) break;
    }
    return pairs;
  }
  // The best position at `at` (its length in `length`), or -1.
  int Search(std::size_t at, int previous, std::size_t& length) const {
    std::size_t distances[5] = {Sequence[at - 2] == Sequence[at - 1] ? 2u : 4u, Width, 2 * Width, Width - 1,
                                Width + 1};
    int best = -1;
    length = 0;
    for (int p = 0; p < 5; ++p) {
      if (p == 0 && previous == 0) continue;
      std::size_t match = Match(at, distances[p]);
      if (match > length) best = p, length = match;
    }
    return best;
  }
};

std::string ModelStream(const Picture& picture) {
  Model m;
  m.Width = picture.Width;
  for (int p = 0; p < 16; ++p)
    for (int j = 0; j < 16; ++j) m.Lists[p][j] = static_cast<std::uint8_t>((p - j) & 15);
  std::uint8_t a = picture.Pixels[0], b = picture.Pixels[1];
  for (std::size_t i = 0; i < m.Width; ++i) m.Sequence.insert(m.Sequence.end(), {a, b});
  m.Sequence.insert(m.Sequence.end(), picture.Pixels.begin(), picture.Pixels.end());
  m.Colour(0, a);
  m.Colour(a, b);
  int previous = -1;
  std::size_t at = 2 * m.Width, length = 0;
  while (at < m.Sequence.size()) {
    int position = m.Search(at, previous, length);
    if (position >= 0) {
      m.Put(PiPositionCodes[position]);
      m.Length(static_cast<std::uint32_t>(length));
      previous = position;
      at += 2 * length;
      continue;
    }
    m.Put(PiPositionCodes[previous]);
    previous = -1;
    for (;;) {
      m.Colour(m.Sequence[at - 1], m.Sequence[at]);
      m.Colour(m.Sequence[at], m.Sequence[at + 1]);
      at += 2;
      if (at == m.Sequence.size()) break;
      position = m.Search(at, -1, length);
      m.Put(position >= 0 ? 0 : 1, 1);
      if (position < 0) continue;
      m.Put(PiPositionCodes[position]);
      m.Length(static_cast<std::uint32_t>(length));
      previous = position;
      at += 2 * length;
      break;
    }
  }
  return m.Bits;
}

// Few colours and narrow widths make long matches, ties and runs that cross
// many four-line areas.
Picture BlockyPicture(std::mt19937& random) {
  int width = 8 + 2 * static_cast<int>(random() % 13);
  int height = 1 + static_cast<int>(random() % 30);
  int colours = 1 + static_cast<int>(random() % 3);
  Picture p = FlatPicture(width, height, 0);
  std::uint8_t colour = 0;
  for (std::uint8_t& pixel : p.Pixels) {
    if (random() % 8 == 0) colour = static_cast<std::uint8_t>(random() % colours);
    pixel = colour;
  }
  return p;
}

using EncoderModel = EncoderTest;

TEST_F(EncoderModel, SameStreamAsTheWholePictureSearch) {
  std::mt19937 random(20240601);
  std::vector<Picture> pictures;
  for (int i = 0; i < 300; ++i) pictures.push_back(BlockyPicture(random));
  for (unsigned seed = 0; seed < 20; ++seed)
    pictures.push_back(NoisePicture(8 + 2 * seed, 1 + seed, seed, 2));
  pictures.push_back(StripesPicture(40, 23, 4));
  pictures.push_back(DitheredGradient(96, 37));
  for (const Picture& picture : pictures) {
    SCOPED_TRACE(testing::Message() << picture.Width << "x" << picture.Height);
    std::string path = PathOf("model.pi");
    ASSERT_EQ(Encode(picture, path), 0);
    std::vector<std::uint8_t> file = FileBytes(path);
    std::vector<std::uint8_t> stream(file.begin() + 66, file.end());  // after the plain header
    ASSERT_EQ(stream, StreamWithEnding(ModelStream(picture)));
  }
}

}  // namespace
