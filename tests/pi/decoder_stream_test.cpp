// Hand-made code streams through the decode core, against the format's
// definition: the picture as one pixel sequence behind two history lines,
// where a copy repeats the pixel `distance` back, one pixel at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "machine/dos.h"
#include "pi/decoder_fixture.h"

namespace {

// A stream under construction and the pixel sequence it describes.
struct Built {
  PiTestStream Stream = NewPiTestStream();
  std::vector<int> Sequence;  // the two history lines, then the picture
  int Width = 0;
  std::size_t Limit = 0;  // history + picture: a copy stops there
  // Position of the last copy, or -1 at the start and after a colour run, when any position may
  // begin a copy.
  int LastPosition = -1;
};

// Lays down the history only: width pairs make 2 x width pixels, which is two lines. With width 9
// the second of them starts at index 9 and so with the second colour. The picture itself begins
// with the first Copy.
Built Start(int width, int height, int first, int second) {
  Built b;
  b.Width = width;
  b.Limit = static_cast<std::size_t>(width) * (2 + height);
  PutOpeningPair(b.Stream, first, second);
  for (int i = 0; i < width; ++i) b.Sequence.insert(b.Sequence.end(), {first, second});
  return b;
}

// How far back a copy reads, given the pixels so far. Position 0 looks at the last two: 7 7 gives
// 2, 7 6 gives 4. Positions 3 and 4 read from the line above, one column to the right and one to
// the left.
std::size_t Distance(const Built& b, int position) {
  const std::vector<int>& s = b.Sequence;
  switch (position) {
    case 0: return s[s.size() - 1] == s[s.size() - 2] ? 2 : 4;
    case 1: return b.Width;
    case 2: return 2 * b.Width;
    case 3: return b.Width - 1;
    default: return b.Width + 1;
  }
}

// Appends a copy to the stream and to the model alike; the two must stay in step for Check to mean
// anything. In the stream a repeated position announces a colour run, so such a call is rejected.
void Copy(Built& b, int position, std::uint64_t pairs) {
  if (position == b.LastPosition) throw std::logic_error("the same position would start a colour run");
  PutPositionCode(b.Stream, position);
  PutLengthCode(b.Stream, pairs);
  // Taken once, before pixels are added: position 0 depends on the last two pixels, and its
  // distance must hold for the whole copy.
  std::size_t distance = Distance(b, position);
  // Reads may reach pixels this same copy has just added, which is how a short pattern repeats.
  // Stopping at Limit keeps counts such as 2^32 pairs from growing the sequence without end.
  for (std::uint64_t i = 0; i < 2 * pairs && b.Sequence.size() < b.Limit; ++i)
    b.Sequence.push_back(b.Sequence[b.Sequence.size() - distance]);
  // The stream has been given only a position and a length, so it is told the last copied pixel
  // before a colour run can follow.
  b.Stream.Previous = b.Sequence.back();
  b.LastPosition = position;
}

// Appends a colour run, which is only possible right after a copy from the same position. The
// colours must come in pairs and, unlike a copy, are not cut at Limit.
void Spell(Built& b, int position, const std::vector<int>& colours) {
  if (position != b.LastPosition) throw std::logic_error("a colour run needs the previous position");
  PutColourRun(b.Stream, position, colours);
  b.Sequence.insert(b.Sequence.end(), colours.begin(), colours.end());
  // Without this reset Copy would reject the same position after a run, although the stream allows
  // it there.
  b.LastPosition = -1;
}

// Drops the two history lines and returns exactly the picture. A model that is too short is a
// mistake in the test itself and is reported as such.
std::vector<std::uint8_t> Expected(const Built& b, int height) {
  auto first = b.Sequence.begin() + 2 * b.Width;
  if (b.Sequence.size() < b.Limit) {
    ADD_FAILURE() << "the stream does not cover the picture";
    return {};
  }
  return std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(b.Width) * height);
}

class DecoderStream : public DecoderTest {
 protected:
  // Writes the picture, decodes it and compares with the model.
  void Check(const Built& b, int height, const char* what, std::uint16_t paragraphs = 40000) {
    PiTestHeader header;
    header.Width = static_cast<std::uint16_t>(b.Width);
    header.Height = static_cast<std::uint16_t>(height);
    std::string path = WriteFile("stream.pi", PiTestFile(header, b.Stream));
    DecodedLines decoded = Decode(path, paragraphs);
    ASSERT_EQ(decoded.Result, 0) << what;
    ASSERT_EQ(decoded.Pixels, Expected(b, height)) << what;
    // Groups are rounded up: height 13 gives 4, the last one holding a single line.
    EXPECT_EQ(decoded.Groups, (height + 3) / 4) << what;
  }
};

TEST_F(DecoderStream, CopiesAndRuns) {
  struct Case {
    const char* What;
    int Width, Height;
    void (*Write)(Built&);
  };
  // The pairs of each case must at least fill Width x Height. In the third case 2 + 8 + 8 + 6 + 6
  // + 10 pixels give exactly 40; other cases end with a longer copy that is cut at the picture's
  // end.
  const Case cases[] = {
      {"the history lines repeat the opening pair", 10, 4, [](Built& b) { Copy(b, 1, 20); }},
      {"history with an odd width: the line above starts with the second colour", 9, 3,
       [](Built& b) {
         Copy(b, 1, 1);
         // One pair is already there, so 13 more make 28 pixels for a picture of 27: the last pair
         // is cut in half.
         Copy(b, 2, 13);
       }},
      {"positions 3 and 4", 10, 4,
       [](Built& b) {
         Copy(b, 2, 1);
         Spell(b, 2, {1, 2, 3, 4, 5, 6, 7, 8});
         Copy(b, 3, 4);
         Copy(b, 4, 3);
         Copy(b, 3, 3);
         Copy(b, 4, 5);
       }},
      {"position 0 two back after equal pixels", 8, 4,
       [](Built& b) {
         Copy(b, 2, 1);
         Spell(b, 2, {4, 9, 7, 7});
         // The last two pixels are 7 7, so the copy reads two back and fills the rest with 7.
         Copy(b, 0, 13);
       }},
      {"position 0 four back after different pixels", 8, 4,
       [](Built& b) {
         Copy(b, 2, 1);
         Spell(b, 2, {4, 9, 7, 6});
         // The last two pixels differ, so the copy reads four back and repeats 4 9 7 6.
         Copy(b, 0, 13);
       }},
      {"position 0 twice starts a run although its source changed", 8, 4,
       [](Built& b) {
         Copy(b, 1, 1);
         Spell(b, 1, {2, 5, 5, 5});
         Copy(b, 0, 1);  // two back: 5 5
         Spell(b, 0, {1, 2, 3, 4});  // would now be four back
         Copy(b, 2, 10);
       }},
      {"after a run the same position code copies", 8, 4,
       [](Built& b) {
         Copy(b, 1, 1);
         Spell(b, 1, {3, 4, 5, 6, 7, 8});
         Copy(b, 1, 4);
         Spell(b, 1, {9, 10});
         Copy(b, 1, 7);
       }},
      {"a run where a copy was possible", 8, 4,
       [](Built& b) {
         Copy(b, 2, 1);
         Spell(b, 2, {0, 1, 0, 1, 0, 1});
         Copy(b, 1, 4);
         // The pixels before are 0 1 0 1, so position 0, four back, would give the same eight
         // colours. The decoder has to follow the stream, not the shortest coding.
         Spell(b, 1, {0, 1, 0, 1, 0, 1, 0, 1});
         Copy(b, 1, 4);
       }},
      {"odd width: pairs across every line end", 9, 8,
       [](Built& b) {
         Copy(b, 1, 1);
         Spell(b, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
         Copy(b, 4, 3);
         Copy(b, 3, 5);
         Spell(b, 3, {11, 12, 13, 14});
         // 32 of 72 pixels are done, so only 20 of the 100 pairs are used.
         Copy(b, 2, 100);
       }},
      {"a copy split at each area's end", 8, 13,
       [](Built& b) {
         Copy(b, 2, 1);
         Spell(b, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
         Copy(b, 3, 7);
         // Starts at pixel 30 and crosses the area ends at 32, 64 and 96 before the picture ends
         // at 104.
         Copy(b, 4, 200);
       }},
      {"a copy ending exactly at the area's end", 8, 8,
       [](Built& b) {
         Copy(b, 2, 1);
         Spell(b, 2, {1, 2, 3, 4, 5, 6});
         Copy(b, 1, 12);  // to pixel 32, the end of the first area
         // The repeated position code is the first one of the new area, so the previous position
         // has to outlive the change of area.
         Spell(b, 1, {9, 9});
         Copy(b, 4, 15);
       }},
      {"the longest width", 1280, 5,
       [](Built& b) {
         Copy(b, 2, 1);
         Spell(b, 2, {1, 2, 3, 4, 5, 6, 7, 8});
         Copy(b, 4, 640);
         Copy(b, 3, 4000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Built b = Start(c.Width, c.Height, 6, 11);
    c.Write(b);
    Check(b, c.Height, c.What);
  }
}

TEST_F(DecoderStream, LongLengthCodes) {
  // 1280 x 420 pixels are 268800 pairs. The first two copies and runs use 196620 of them, so both
  // long copies fit whole and the last one still has 72180 pairs to fill.
  constexpr int Width = 1280, Height = 420;
  Built b = Start(Width, Height, 1, 2);
  // The added 3 sets low bits of the length, so a decoder that lost them would end the copy early.
  Copy(b, 2, 65536 + 3);       // sixteen one-bits
  Spell(b, 2, {5, 5});
  Copy(b, 1, 131072 + 7);      // seventeen
  Spell(b, 1, {9, 3});
  Copy(b, 4, 0x7FFFFFFFull);   // thirty-one: runs to the picture's end
  Check(b, Height, "lengths of 65536 pairs and more");

  // Thirty-two or more one-bits: a copy to the end of the picture.
  Built c = Start(Width, 8, 1, 2);
  Copy(c, 2, 1);
  Spell(c, 2, {7, 8});
  // 2^32 does not fit in 32 bits, hence the 64-bit constant. The model cuts the copy at the end of
  // the eighth line.
  Copy(c, 4, std::uint64_t{1} << 32);
  Check(c, 8, "thirty-two one-bits");
}

// A picture of every colour in turn, spelled out pair by pair.
int Noise(int x, int y) { return (x * 7 + y * 13 + (x * y) % 5) % 16; }

TEST_F(DecoderStream, RefillsAtEveryReadBufferSize) {
  std::vector<std::uint8_t> expected;
  std::string path = WriteFile("noise.pi", SpelledPicture(320, 203, Noise, expected));
  // 64 KB and more read 57168 bytes at a time; 600 paragraphs give
  // ReadBuffer 1232 bytes, 530 paragraphs 112.
  for (std::uint16_t paragraphs : {40000, 4096, 600, 530}) {
    Host.Reads = 0;
    DecodedLines decoded = Decode(path, paragraphs);
    ASSERT_EQ(decoded.Result, 0) << paragraphs;
    EXPECT_EQ(decoded.Pixels, expected) << paragraphs;
    // ReadBuffer lies within the first 64 KB, so more than 4096 paragraphs do not enlarge it. It
    // starts at byte 8368: 600 paragraphs are 9600 bytes and leave 1232.
    std::uint32_t firstPart = (paragraphs < 4096 ? paragraphs : 4096) * 16u;
    EXPECT_EQ(+CodecArea(Segment).ReadSize, firstPart - ReadBufferOffset);
    // The whole file has been read, once; the last area (its 204th line)
    // may need one read past the end.
    std::size_t fileSize = std::filesystem::file_size(path), readSize = CodecArea(Segment).ReadSize;
    EXPECT_GE(Host.Reads * readSize, fileSize) << paragraphs;
    // The division rounds down, so one of the two extra reads covers a last partial block and the
    // other a read past the end.
    EXPECT_LE(Host.Reads, fileSize / readSize + 2) << paragraphs;
    EXPECT_EQ(Host.Opens, Host.Closes);
  }
  // The loop ended with the smallest buffer; the next decode must work out the size afresh instead
  // of keeping 112.
  EXPECT_EQ(+CodecArea(Segment).ReadSize, 112);
  Decode(path, 4096);
  EXPECT_EQ(+CodecArea(Segment).ReadSize, 57168);
}

TEST_F(DecoderStream, ATruncatedFileDecodesWithZeroBytes) {
  std::vector<std::uint8_t> expected;
  std::vector<std::uint8_t> whole = SpelledPicture(64, 40, Noise, expected);
  std::size_t headerSize = PiTestHeaderBytes(PiTestHeader{}).size();
  // Cuts right after the header, within the first few code bytes, and halfway through the codes.
  for (std::size_t keep : {std::size_t{0}, std::size_t{7}, (whole.size() - headerSize) / 2}) {
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(headerSize + keep));
    std::vector<std::uint8_t> padded = cut;
    // The padded twin really contains the zero bytes that the decoder has to supply for the cut
    // file, so both must give the same pixels.
    padded.resize(cut.size() + 4000, 0);
    for (std::uint16_t paragraphs : {40000, 530}) {
      DecodedLines short_ = Decode(WriteFile("cut.pi", cut), paragraphs);
      DecodedLines zeros = Decode(WriteFile("padded.pi", padded), paragraphs);
      ASSERT_EQ(short_.Result, 0) << keep;
      EXPECT_EQ(short_.Pixels.size(), expected.size());
      EXPECT_EQ(short_.Pixels, zeros.Pixels) << keep << " at " << paragraphs;
    }
  }
  // What the file holds is decoded as it stands: the first lines are whole.
  std::vector<std::uint8_t> half(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  // Compared with the true colours this time: ten of the forty lines, 640 pixels.
  DecodedLines decoded = Decode(WriteFile("half.pi", half));
  EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 64 * 10, decoded.Pixels.begin()));
}

TEST_F(DecoderStream, AFailedReadClosesTheFileAndReturnsItsError) {
  std::vector<std::uint8_t> expected;
  std::string path = WriteFile("noise.pi", SpelledPicture(320, 40, Noise, expected));
  // Fails the very first read, the first refill, and a read well into the codes.
  for (int failing : {1, 2, 20}) {
    Host.FailingRead = failing;
    int opens = Host.Opens, closes = Host.Closes;
    DecodedLines decoded = Decode(path, 530);
    EXPECT_EQ(decoded.Result, DosReadFault) << failing;
    EXPECT_EQ(Host.Opens - opens, 1);
    EXPECT_EQ(Host.Closes - closes, 1);
    // The groups completed before the failure were handed over.
    if (failing == 1) {
      EXPECT_EQ(decoded.Groups, 0);
    } else if (failing == 20) {
      // Nineteen good reads of 112 bytes brought 2128 bytes, more than the first area of 320 x 4
      // pixels needs.
      EXPECT_GT(decoded.Groups, 0);
    }
  }
}

TEST_F(DecoderStream, HeightsThatAreNotAMultipleOfFour) {
  // Covers one, two and three lines in the last group, alone and after full ones; 401 lines make
  // 101 groups.
  for (int height : {1, 2, 3, 5, 401}) {
    Built b = Start(16, height, 3, 12);
    Copy(b, 2, 1);
    Spell(b, 2, {1, 2, 3, 4});
    // 18000 pixels, more than the 6416 of the tallest picture, so one stream serves every height.
    Copy(b, 1, 9000);
    Check(b, height, "height");
  }
}

}  // namespace
