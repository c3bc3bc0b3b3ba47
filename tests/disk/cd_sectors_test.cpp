// Raw CD images seen as the 2048-byte sectors of the ISO 9660 image they
// carry: an ISO that xorriso makes, wrapped in 2352-byte Mode 1 and Mode 2
// Form 1 sectors, read back byte for byte; cue sheets read as far as their
// first data track.
#include <gtest/gtest.h>

#include <algorithm>

#include "disk/cd_image_writer.h"
#include "disk/disk_fixture.h"
#include "host/disk/cd_sectors.h"
#include "host/disk/disk_image.h"

namespace {

constexpr unsigned RawSectorBytes = 2352;

// An ISO 9660 image of a small collection, made by xorriso.
std::vector<std::uint8_t> MakeIso(const TemporaryFolder& folder) {
  std::string tree = folder.At("tree");
  if (!RunQuietly("mkdir '" + tree + "' '" + tree + "/SUB'")) throw std::runtime_error("no tree folder");
  std::vector<std::uint8_t> picture(70000);
  // The term i * 13 alone repeats every 256 bytes, which would make all sectors alike. Adding i /
  // 2048 raises every byte by one from sector to sector, so a sector read from the wrong place
  // shows.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 13 + i / 2048);
  WriteBytes(tree + "/CAT01.PI", picture);
  WriteBytes(tree + "/PXAVU.LST", {'#', '\r', '\n', 'C', 'A', 'T', '0', '1', '\r', '\n', 0x1A});
  WriteBytes(tree + "/SUB/PIC.PI", std::vector<std::uint8_t>(5000, 0x33));
  std::string iso = folder.At("collection.iso");
  // Without a working xorriso this throws, and the test that called fails instead of being
  // skipped.
  if (!RunQuietly("xorriso -as mkisofs -quiet -o '" + iso + "' '" + tree + "'")) throw std::runtime_error("no ISO");
  return ReadBytes(iso);
}

// The stream read back through CdStreamToFileOffset in pieces of chunk bytes
// (never across a sector: each read stops where its sector's data does).
std::vector<std::uint8_t> ReadStream(const CdSectorLayout& layout, const std::vector<std::uint8_t>& file,
                                     std::size_t chunk) {
  // The length of what has been gathered is also the next stream offset, so no separate position
  // is kept. The loop ends when the layout reports no bytes left.
  std::vector<std::uint8_t> stream;
  while (true) {
    std::uint32_t left = 0;
    std::uint64_t at = CdStreamToFileOffset(layout, stream.size(), left);
    if (left == 0) break;
    // With a chunk of 1000 a sector comes in pieces of 1000, 1000 and 48; the next read starts in
    // the following sector.
    std::size_t take = std::min<std::size_t>(chunk, left);
    // Turns a wrong offset into a failed test before the copy could run past the vector.
    if (at + take > file.size()) throw std::runtime_error("a read past the end of the image");
    stream.insert(stream.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                  file.begin() + static_cast<std::ptrdiff_t>(at + take));
  }
  return stream;
}

// Goes the whole way from image to stream: recognise the kind, detect the layout from the head,
// then compare the stream with the ISO that was wrapped. Both modes run through the same checks.
TEST(CdSectors, RawImagesReadBackAsTheIsoTheyCarry) {
  TemporaryFolder folder;
  const std::vector<std::uint8_t> iso = MakeIso(folder);
  // RawImage needs whole sectors of 2048 bytes.
  ASSERT_EQ(iso.size() % 2048, 0u);
  // The first volume descriptor of ISO 9660 lies in sector 16, with its identifier after one type
  // byte. This proves that the input is an ISO before anything is wrapped.
  ASSERT_EQ(std::string(iso.begin() + 16 * 2048 + 1, iso.begin() + 16 * 2048 + 6), "CD001");
  EXPECT_EQ(RecogniseDiskImage(std::span(iso).first(DiskImageHeadBytes), iso.size()), DiskImageKind::None);
  for (int mode : {1, 2}) {
    SCOPED_TRACE("Mode " + std::to_string(mode));
    std::vector<std::uint8_t> image = RawImage(iso, mode);
    std::span<const std::uint8_t> head = std::span(image).first(DiskImageHeadBytes);
    EXPECT_EQ(RecogniseDiskImage(head, image.size()), DiskImageKind::CdRaw2352);
    CdSectorLayout layout;
    ASSERT_TRUE(DetectRawCdLayout(head, image.size(), layout));
    // 12 sync bytes and 4 header bytes make 16; Mode 2 adds the 8 bytes of the subheader.
    EXPECT_EQ(layout.UserDataOffset, mode == 1 ? 16u : 24u);
    EXPECT_EQ(CdStreamSize(layout), iso.size());
    // Pieces of 2048 take a sector at once, while 1000 and 7 do not divide it and so test offsets
    // inside a sector and the short piece at its end.
    for (std::size_t chunk : {std::size_t{2048}, std::size_t{1000}, std::size_t{7}}) {
      EXPECT_TRUE(ReadStream(layout, image, chunk) == iso) << "in pieces of " << chunk;
    }
  }
}

// The cue sheet's times count frames from the start of the file, 75 to a second: 00:04:00 is frame
// 300, where the pregap starts, and 00:06:00 is frame 450, where the data starts.
TEST(CdSectors, ACueSheetFindsTheDataTrackAfterAnAudioTrack) {
  TemporaryFolder folder;
  const std::vector<std::uint8_t> iso = MakeIso(folder);
  // Track 1 is 300 frames of audio; track 2 has a pregap of 150 frames in
  // the file before its INDEX 01.
  std::vector<std::uint8_t> bin(450 * RawSectorBytes, 0x5A);
  std::vector<std::uint8_t> data = RawImage(iso, 1);
  bin.insert(bin.end(), data.begin(), data.end());
  const std::string cue =
      "FILE \"COLLECTION DISC.BIN\" BINARY\r\n"
      "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
      "  TRACK 02 MODE1/2352\r\n    INDEX 00 00:04:00\r\n    INDEX 01 00:06:00\r\n";
  std::string binName, error;
  CdSectorLayout layout;
  ASSERT_TRUE(ReadCueSheet(cue, binName, layout, error)) << error;
  EXPECT_EQ(binName, "COLLECTION DISC.BIN");
  EXPECT_EQ(layout.FirstSectorOffset, 450u * RawSectorBytes);
  // The last track of a cue sheet has no end of its own, so its sector count comes from the file's
  // size. This must happen before the stream is read.
  ASSERT_TRUE(FitCdLayoutToFile(layout, bin.size(), error)) << error;
  EXPECT_TRUE(ReadStream(layout, bin, 2048) == iso);
}

// One cue sheet and what reading it must give. When Bin is null the numbers are not looked at. A
// SectorCount of 0 in an accepted case means that the sheet sets no end to the track.
struct CueCase {
  const char* Name;
  std::string Text;
  const char* Bin;  // null: refused, for Reason
  std::uint64_t FirstSectorOffset;
  unsigned UserDataOffset, SectorSize;
  std::uint64_t SectorCount;
  const char* Reason;
};

// Offsets are frames times the sector size of the tracks they pass. After CD+G, 20 frames of 2448
// bytes precede the data. A track in a file of its own counts from that file's start, so 00:02:00
// is 150 frames. Data followed by audio ends at the audio's INDEX 00: 01:00:00 is 60 * 75 = 4500
// sectors, not the 4650 that INDEX 01 would give. MODE2/2336 has no sync or header, which leaves
// the 8 subheader bytes before the data.
const CueCase CueCases[] = {
    {"one Mode 1 track", "FILE \"game.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n",
     "game.bin", 0, 16, 2352, 0, ""},
    {"lower case, a bare name, a byte-order mark and remarks",
     "\xEF\xBB\xBFREM made by hand\nfile disc.bin binary\ntrack 1 mode2/2352\nindex 1 00:00:00\n", "disc.bin", 0, 24,
     2352, 0, ""},
    {"audio, then data in the same file",
     "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 MODE1/2352\nINDEX 00 00:04:00\n"
     "INDEX 01 00:06:00\n",
     "a.bin", 450 * 2352, 16, 2352, 0, ""},
    {"data, then audio that ends it",
     "FILE \"a.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 00 01:00:00\n"
     "INDEX 01 01:02:00\n",
     "a.bin", 0, 16, 2352, 4500, ""},
    {"the data track in a file of its own",
     "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"Data Track.bin\" BINARY\n"
     "TRACK 02 MODE1/2352\nINDEX 01 00:02:00\n",
     "Data Track.bin", 150 * 2352, 16, 2352, 0, ""},
    {"a track of CD+G before the data",
     "FILE a.bin BINARY\nTRACK 1 CDG\nINDEX 1 00:00:10\nTRACK 2 MODE1/2352\nINDEX 1 00:00:20\n", "a.bin",
     20 * 2448, 16, 2352, 0, ""},
    {"a plain image", "FILE \"x.iso\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n", "x.iso", 0, 0, 2048, 0, ""},
    {"Mode 2 without sync", "FILE x.bin BINARY\nTRACK 01 MODE2/2336\nINDEX 01 00:00:00\n", "x.bin", 0, 8, 2336, 0, ""},
    {"a Shift-JIS file name", "FILE \"\x95\x5C\x8E\x86.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
     "\x95\x5C\x8E\x86.bin", 0, 16, 2352, 0, ""},
    {"only audio", "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", nullptr, 0, 0, 0, 0,
     "names no data track"},
    {"nothing", "", nullptr, 0, 0, 0, 0, "names no data track"},
    {"a track before any file", "TRACK 01 MODE1/2352\n", nullptr, 0, 0, 0, 0,
     "line 1 of the cue sheet: TRACK comes before any FILE"},
    {"an index before any track", "FILE a.bin BINARY\nINDEX 01 00:00:00\n", nullptr, 0, 0, 0, 0,
     "INDEX comes before any TRACK"},
    {"a mode not known", "FILE a.bin BINARY\nTRACK 01 MODE3/2352\n", nullptr, 0, 0, 0, 0,
     "the track mode MODE3/2352 is not known"},
    {"a time of 60 seconds", "FILE a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:60:00\n", nullptr, 0, 0, 0, 0,
     "line 3 of the cue sheet: INDEX gives no time"},
    {"a time of 75 frames", "FILE a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:75\n", nullptr, 0, 0, 0, 0,
     "INDEX gives no time"},
    {"a quote not closed", "FILE \"a.bin BINARY\n", nullptr, 0, 0, 0, 0, "a quote is not closed"},
    {"a track without INDEX 01", "FILE a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 00 00:00:00\n", nullptr, 0, 0, 0, 0,
     "track 1 of the cue sheet has no INDEX 01"},
    {"data in a WAVE file", "FILE a.wav WAVE\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", nullptr, 0, 0, 0, 0,
     "not BINARY"},
    {"a track before the one before it",
     "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:10:00\nTRACK 02 MODE1/2352\nINDEX 01 00:05:00\n", nullptr, 0, 0,
     0, 0, "starts before the track before it"},
    {"an empty data track",
     "FILE a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:02:00\nTRACK 02 AUDIO\nINDEX 01 00:02:00\n", nullptr, 0, 0,
     0, 0, "holds no sector"},
};

// Checks only what the sheet itself tells; no image file is opened and no layout is fitted to a
// size.
TEST(CdSectors, CueSheetsAreReadAsFarAsTheirFirstDataTrack) {
  for (const CueCase& c : CueCases) {
    SCOPED_TRACE(c.Name);
    std::string bin, error;
    CdSectorLayout layout;
    bool read = ReadCueSheet(c.Text, bin, layout, error);
    if (c.Bin == nullptr) {
      EXPECT_FALSE(read);
      // Reason is looked for as a part of the message, so a case may leave out the line number
      // that stands before it.
      EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(bin, c.Bin);
    EXPECT_EQ(layout.FirstSectorOffset, c.FirstSectorOffset);
    EXPECT_EQ(layout.UserDataOffset, c.UserDataOffset);
    EXPECT_EQ(layout.SectorSize, c.SectorSize);
    EXPECT_EQ(layout.SectorCount, c.SectorCount);
  }
}

// Starts from a good Mode 1 sector and changes a single byte in each case, so a wrong answer
// points at that byte or at the file size.
TEST(CdSectors, OnlySyncedSectorsOfMode1Or2AreRawImages) {
  std::vector<std::uint8_t> sector = RawSector(std::vector<std::uint8_t>(2048, 1), 0, 1);
  struct Case {
    const char* Name;
    std::size_t At;
    std::uint8_t Value;
    std::uint64_t FileSize;
    bool Raw;
  };
  // Byte 15 is the mode and byte 5 lies among the FFh bytes of the sync. The last case keeps a
  // good sector but states a file one byte shorter than it.
  const Case cases[] = {
      {"Mode 1", 15, 1, 2352 * 10, true},      {"Mode 2", 15, 2, 2352 * 10, true},
      {"Mode 0", 15, 0, 2352 * 10, false},     {"Mode 3", 15, 3, 2352 * 10, false},
      {"a broken sync", 5, 0xFE, 2352 * 10, false}, {"shorter than a sector", 15, 1, 2351, false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> head = sector;
    head[c.At] = c.Value;
    CdSectorLayout layout;
    EXPECT_EQ(DetectRawCdLayout(head, c.FileSize, layout), c.Raw) << c.Name;
  }
}

TEST(CdSectors, ALayoutIsFittedToItsFile) {
  struct Case {
    const char* Name;
    CdSectorLayout Layout;
    std::uint64_t FileSize;
    std::uint64_t SectorCount;  // 0: refused, for Reason
    const char* Reason;
  };
  // The first case has 20 sectors and 100 bytes after its start, and the odd 100 bytes are
  // dropped. A count from the cue sheet is an upper bound: 5 stays 5, but 50 becomes the 30 the
  // file holds. A start 2000 bytes into the last sector leaves 352 bytes, less than one sector.
  // Data at 400 would end at 2448, beyond the 2352 of its sector.
  const Case cases[] = {
      {"to the end of the file", {2352 * 10, 16, 0, 2352}, 2352 * 30 + 100, 20, ""},
      {"no more than the cue sheet gave", {0, 16, 5, 2352}, 2352 * 30, 5, ""},
      {"no more than the file holds", {0, 16, 50, 2352}, 2352 * 30, 30, ""},
      {"a start past the end", {2352 * 40, 16, 0, 2352}, 2352 * 30, 0, "past the end of the"},
      {"not one whole sector", {2352 * 29 + 2000, 16, 0, 2352}, 2352 * 30, 0, "holds no whole sector"},
      {"data that does not fit its sector", {0, 400, 0, 2352}, 2352 * 30, 0, "cannot hold 2048 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Fitting writes the sector count into the layout, so each case works on a copy.
    CdSectorLayout layout = c.Layout;
    std::string error;
    bool fitted = FitCdLayoutToFile(layout, c.FileSize, error);
    EXPECT_EQ(fitted, c.SectorCount != 0);
    if (fitted) {
      EXPECT_EQ(layout.SectorCount, c.SectorCount);
    } else {
      EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
  }
}

}  // namespace
