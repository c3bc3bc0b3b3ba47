// The header as PiReadHeader reads it, and the code tables against the
// format's bit patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pi/pi_format.h"
#include "pi/pi_test_streams.h"

namespace {

std::int16_t Read(const std::vector<std::uint8_t>& bytes, PiHeader& header) {
  return PiReadHeader(bytes.data(), bytes.size(), header);
}

// The header most tests start from and then change in one or two fields. Its palette bytes run
// from 0 to 235 without a repeat, so a palette read from the wrong offset cannot compare equal.
PiTestHeader PaletteHeader() {
  PiTestHeader header;
  header.Width = 640;
  header.Height = 400;
  for (int i = 0; i < 48; ++i) header.Palette[i] = static_cast<std::uint8_t>(i * 5);
  return header;
}

TEST(FormatHeader, ReadsEveryField) {
  PiTestHeader made = PaletteHeader();
  made.Comment = "hello";
  made.Filler = "xyz";
  made.Aspect[0] = 2;
  made.Aspect[1] = 1;
  made.MachineName = "PC98";
  std::vector<std::uint8_t> bytes = PiTestHeaderBytes(made);
  bytes.push_back(0xAB);  // the first byte of the code stream
  PiHeader header;
  ASSERT_EQ(Read(bytes, header), PiOk);
  // The header gives the comment as an offset and a length into the file's bytes, so those bytes
  // are needed to get at the text.
  EXPECT_EQ(std::string(bytes.begin() + header.CommentStart, bytes.begin() + header.CommentStart + header.CommentLength),
            "hello");
  EXPECT_EQ(header.Mode, 0);
  EXPECT_EQ(header.Aspect[0], 2);
  EXPECT_EQ(header.Aspect[1], 1);
  EXPECT_EQ(header.Planes, 4);
  EXPECT_EQ(std::string(header.Machine, header.Machine + 4), "PC98");
  EXPECT_EQ(header.Width, 640);
  EXPECT_EQ(header.Height, 400);
  EXPECT_TRUE(std::equal(made.Palette.begin(), made.Palette.end(), header.Palette));
  EXPECT_FALSE(header.HasPosition);
  // The extra byte makes the stream start differ from the end of the data, so a reader that just
  // returned the size would fail here.
  ASSERT_EQ(header.StreamStart, bytes.size() - 1);
  // Counted from the byte after the Filler's 00h, the stream starts at +62.
  EXPECT_EQ(header.StreamStart, 2 + 5 + 1 + 3 + 1 + 62u);
}

TEST(FormatHeader, ModeBit7HasNoPaletteAndTheDefaultPalette) {
  PiTestHeader made = PaletteHeader();
  made.Mode = 0x80;
  std::vector<std::uint8_t> bytes = PiTestHeaderBytes(made);
  PiHeader header;
  ASSERT_EQ(Read(bytes, header), PiOk);
  EXPECT_EQ(header.StreamStart, bytes.size());
  // Signature, 1Ah, 00h and 14 fixed bytes: 48 fewer after the 00h than the 62 of a header that
  // stores its palette.
  EXPECT_EQ(header.StreamStart, 2 + 1 + 1 + 14u);
  EXPECT_TRUE(std::equal(DefaultPalette, DefaultPalette + 48, header.Palette));
  // Entries 1 and 9: blue at level 7 and level 15; 7 and 15 white.
  const std::uint8_t blue7[3] = {0x00, 0x00, 0x70}, white15[3] = {0xF0, 0xF0, 0xF0};
  EXPECT_TRUE(std::equal(blue7, blue7 + 3, DefaultPalette + 3));
  EXPECT_TRUE(std::equal(white15, white15 + 3, DefaultPalette + 45));
  // The upper eight entries repeat the lower eight at full level: a component that is not zero in
  // entry n is F0h in entry n + 8, which lies 24 bytes further on.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(DefaultPalette[24 + i], DefaultPalette[i] ? 0xF0 : 0x00) << i;
}

TEST(FormatHeader, ExtensionIsSkippedAndAPositionRecordKept) {
  struct Case {
    std::vector<std::uint8_t> Extension;
    bool HasPosition;
    int X, Y;
  };
  // A position record is 01h, then X and Y with the high byte first, so 01 02 reads as 0102h. Five
  // bytes are the least that count, and bytes after them are ignored.
  const Case cases[] = {
      {{}, false, 0, 0},
      {PiTestPositionRecord(100, 50), true, 100, 50},
      {{0x01, 0x01, 0x02, 0x00, 0x03, 0xEE, 0xEE}, true, 0x0102, 0x0003},  // longer than the record
      {{0x02, 0x00, 0x64, 0x00, 0x32}, false, 0, 0},                        // not a position record
      {{0x01, 0x00}, false, 0, 0},                                          // too short for one
  };
  for (const Case& c : cases) {
    PiTestHeader made = PaletteHeader();
    made.Extension = c.Extension;
    // Width is stored after the Extension, so a wrong skip would show in it as well as in
    // StreamStart.
    made.Width = 321;
    std::vector<std::uint8_t> bytes = PiTestHeaderBytes(made);
    PiHeader header;
    ASSERT_EQ(Read(bytes, header), PiOk);
    EXPECT_EQ(header.ExtensionLength, c.Extension.size());
    EXPECT_EQ(header.HasPosition, c.HasPosition);
    EXPECT_EQ(header.PositionX, c.X);
    EXPECT_EQ(header.PositionY, c.Y);
    EXPECT_EQ(header.Width, 321);
    EXPECT_EQ(header.StreamStart, bytes.size());
  }
}

TEST(FormatHeader, A00hInTheCommentEndsTheFillerScan) {
  PiTestHeader made = PaletteHeader();
  // The length is passed because the constructor would otherwise stop at the 00h and leave it out
  // of the comment.
  made.Comment = std::string("ab\0", 3);
  // Read as stored: the scan stops at the comment's 00h, so the 1Ah and the
  // real 00h become Mode and Aspect.
  std::vector<std::uint8_t> bytes = PiTestHeaderBytes(made);
  // Starting at the early 00h puts every field two bytes too soon, so the plane count is taken
  // from the first aspect byte and the header is refused for its colours.
  PiHeader header;
  ASSERT_EQ(Read(bytes, header), PiNotSixteenColour);
  EXPECT_EQ(header.Mode, 0x1A);
  EXPECT_EQ(header.CommentLength, 2u);
  // After the comment (as when it is printed), the scan starts past the 1Ah.
  ASSERT_EQ(PiReadHeaderAfterComment(bytes.data(), bytes.size(), header), PiOk);
  // The true width shows that the second scan found the real 00h and the fields line up again.
  EXPECT_EQ(header.Width, 640);
}

TEST(FormatHeader, Refusals) {
  using Header = PiTestHeader&;
  using Bytes = std::vector<std::uint8_t>&;
  // ChangeHeader works on the fields before the bytes are made, ChangeBytes on the finished bytes,
  // for damage that the header writer would not produce. A null pointer means no change. Both take
  // references, so the change reaches the loop's own objects.
  struct Case {
    const char* What;
    void (*ChangeHeader)(Header);
    void (*ChangeBytes)(Bytes);
    std::int16_t Result;
  };
  // The Extension length is the word at 12 when comment and filler are empty.
  const Case cases[] = {
      {"signature", nullptr, [](Bytes b) { b[1] = 'I'; }, PiNotPi},
      {"one byte", nullptr, [](Bytes b) { b.resize(1); }, PiNotPi},
      {"empty file", nullptr, [](Bytes b) { b.clear(); }, PiNotPi},
      {"planes 8", [](Header h) { h.Planes = 8; }, nullptr, PiNotSixteenColour},
      {"planes 1", [](Header h) { h.Planes = 1; }, nullptr, PiNotSixteenColour},
      {"width 7", [](Header h) { h.Width = 7; }, nullptr, PiBadSize},
      {"width 1281", [](Header h) { h.Width = 1281; }, nullptr, PiBadSize},
      {"width 65535", [](Header h) { h.Width = 65535; }, nullptr, PiBadSize},
      {"height 0", [](Header h) { h.Height = 0; }, nullptr, PiBadSize},
      {"width 8", [](Header h) { h.Width = 8; }, nullptr, PiOk},
      {"width 1280", [](Header h) { h.Width = 1280; }, nullptr, PiOk},
      {"height 65535", [](Header h) { h.Height = 65535; }, nullptr, PiOk},
      {"extension length FFFFh", nullptr, [](Bytes b) { b[12] = b[13] = 0xFF; }, PiHeaderTooLong},
      {"no 00h at all", [](Header h) { h.Planes = 0x1A; }, [](Bytes b) { std::replace(b.begin(), b.end(), 0, 1); },
       PiHeaderTooLong},
  };
  for (const Case& c : cases) {
    PiTestHeader made = PaletteHeader();
    if (c.ChangeHeader) c.ChangeHeader(made);
    std::vector<std::uint8_t> bytes = PiTestHeaderBytes(made);
    if (c.ChangeBytes) c.ChangeBytes(bytes);
    PiHeader header;
    EXPECT_EQ(Read(bytes, header), c.Result) << c.What;
  }
}

// Cuts the header at every possible length, inside fields as well as between them. Both modes are
// tried because the header ends after the palette in one and without it in the other.
TEST(FormatHeader, EveryCutShortHeaderIsTooLong) {
  for (std::uint8_t mode : {0x00, 0x80}) {
    PiTestHeader made = PaletteHeader();
    made.Mode = mode;
    made.Comment = "c";
    made.Extension = PiTestPositionRecord(1, 2);
    std::vector<std::uint8_t> bytes = PiTestHeaderBytes(made);
    PiHeader header;
    ASSERT_EQ(Read(bytes, header), PiOk);
    // Sizes 0 and 1 are left out because they lack the signature and give PiNotPi. The full size
    // is left out because it has just been read successfully.
    for (std::size_t size = 2; size < bytes.size(); ++size)
      EXPECT_EQ(PiReadHeader(bytes.data(), size, header), PiHeaderTooLong) << "mode " << int(mode) << " size " << size;
  }
}

// The tables against the format's bit patterns, spelled out by the test
// stream writer.
std::string Spelled(void (*put)(PiTestStream&, int), int value, int* count) {
  // The stream must be new for each code, since the count covers all of it: two bytes with 3 bits
  // in the last make 11.
  PiTestStream stream = NewPiTestStream();
  put(stream, value);
  *count = static_cast<int>(stream.Bytes.size() - 1) * 8 + stream.BitsInLast;
  std::string bits;
  for (int i = 0; i < *count; ++i) bits += (stream.Bytes[i / 8] >> (7 - i % 8)) & 1 ? '1' : '0';
  return bits;
}

// The code sits in the low Count bits and is spelled from the highest of them down, so leading
// zeros are kept: Bits 1 with Count 3 gives "001".
std::string Bits(PiCode code) {
  std::string bits;
  for (int i = code.Count - 1; i >= 0; --i) bits += (code.Bits >> i) & 1 ? '1' : '0';
  return bits;
}

TEST(FormatCodes, TablesMatchTheBitPatterns) {
  int count = 0;
  for (int j = 0; j < 16; ++j) EXPECT_EQ(Bits(PiColourCodes[j]), Spelled(PutEntryCode, j, &count)) << j;
  for (int p = 0; p < 5; ++p) EXPECT_EQ(Bits(PiPositionCodes[p]), Spelled(PutPositionCode, p, &count)) << p;
  // Gives PutLengthCode the int parameter that Spelled expects. The lambda captures nothing, which
  // is what lets it convert to a plain function pointer.
  auto putLength = [](PiTestStream& s, int n) { PutLengthCode(s, static_cast<std::uint64_t>(n)); };
  for (int n = 1; n < 16; ++n) EXPECT_EQ(Bits(PiLengthCodes[n]), Spelled(putLength, n, &count)) << n;
  // Two codes written out by hand, so an error shared by the table and the test's stream writer
  // would still be noticed.
  EXPECT_EQ(Bits(PiLengthCodes[7]), "11011");
  EXPECT_EQ(Bits(PiLengthCodes[1]), "0");
}

TEST(FormatCodes, GeneralLengthCode) {
  // Pairs such as 15 and 16 or 65535 and 65536 lie on either side of a power of two, where the
  // number gains a binary digit. The last two values have the top bit of 32 set.
  for (std::uint32_t n : {1u, 2u, 3u, 7u, 15u, 16u, 65535u, 65536u, 131071u, 131072u, 0x80000000u, 0xFFFFFFFFu}) {
    PiLongCode code = PiLengthCode(n);
    PiTestStream stream = NewPiTestStream();
    // Called directly and not through Spelled, whose int value could not hold 80000000h.
    PutLengthCode(stream, n);
    int count = static_cast<int>(stream.Bytes.size() - 1) * 8 + stream.BitsInLast;
    // An assertion that stops the test, since the loop below uses the count to line up the bits of
    // both codes.
    ASSERT_EQ(code.Count, count) << n;
    for (int i = 0; i < count; ++i)
      EXPECT_EQ((code.Bits >> (count - 1 - i)) & 1, (stream.Bytes[i / 8] >> (7 - i % 8)) & 1u) << n << " bit " << i;
  }
}

}  // namespace
