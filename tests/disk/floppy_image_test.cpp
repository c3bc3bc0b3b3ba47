// Floppy images recognised by their content and unwrapped from .FDI and .D88
// files into the sectors they wrap; broken wrappers refused with a reason.
#include <gtest/gtest.h>

#include <functional>

#include "disk/disk_fixture.h"
#include "disk/fat_image_writer.h"
#include "disk/floppy_wrapper_writer.h"
#include "host/disk/cd_sectors.h"
#include "host/disk/disk_image.h"

namespace {

// Takes FAT images from the image writer, wraps them as FDI or D88 files, and checks both steps of
// opening one: RecogniseDiskImage names the kind from the head and the length, and
// UnwrapFloppyImage turns a file of that kind into flat disks. The tests pass the kind to the
// second step themselves, so each step is checked on its own. Unwrapped disks must equal the
// images that went in. Broken wrappers are made by changing bytes of a good file or by building
// odd sectors, and must leave an error and no disks.
constexpr std::size_t Unbounded = 1u << 30;
// 77 * 2 * 8 * 1024 is 1261568 bytes and 80 * 2 * 18 * 512 is 1474560. A geometry must match the
// layout of the image it is used to wrap.
const FloppyGeometry Geometry1232K{77, 2, 8, 1024};
const FloppyGeometry Geometry1440K{80, 2, 18, 512};

std::vector<std::uint8_t> Image1232K(bool withBpb) {
  FatImageLayout layout = Layout1232K();
  layout.WithBpb = withBpb;
  return WriteFatImage(layout, SampleCollection()).Bytes;
}

// Takes the first part by value, so the caller's vector stays as it was. D88 files hold several
// disks simply end to end, which is why joining two of them gives a valid file.
std::vector<std::uint8_t> Joined(std::vector<std::uint8_t> first, const std::vector<std::uint8_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The track table starts at 0x20 with 4 bytes per track, so 160 tracks make the header end at
// 0x2A0, and 164 tracks at 0x2B0.
D88Options ShortTable() {
  D88Options options;
  options.ShortTrackTable = true;
  return options;
}

// Passes on the head and the full length, so recognition cannot depend on later bytes. The minimum
// keeps the span inside files shorter than the head, and an empty file gives an empty span.
DiskImageKind Recognise(const std::vector<std::uint8_t>& file) {
  std::span<const std::uint8_t> head(file.data(), std::min(file.size(), DiskImageHeadBytes));
  return RecogniseDiskImage(head, file.size());
}

TEST(FloppyImage, IsRecognisedByItsContentAndSize) {
  const std::vector<std::uint8_t> bare = Image1232K(false);
  std::vector<std::uint8_t> raw2352(2352 * 20, 0);
  // A raw CD sector opens with a sync pattern of 00h, ten bytes FFh and 00h, so bytes 1 to 10 are
  // set and bytes 0 and 11 stay zero. Byte 15 is the sector's mode, here 1.
  std::fill(raw2352.begin() + 1, raw2352.begin() + 11, 0xFF);
  raw2352[15] = 1;
  std::vector<std::uint8_t> text(5000, 'x');
  // Exactly the size of a 1232 KB floppy (77 * 2 * 8 * 1024), to show that a matching length alone
  // does not make a file a floppy image.
  std::vector<std::uint8_t> zeros(1261568, 0);
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> File;
    DiskImageKind Kind;
  };
  const Case cases[] = {
      {"raw 1232 KB with a BPB", Image1232K(true), DiskImageKind::RawFloppy},
      {"raw 1232 KB without a BPB", bare, DiskImageKind::RawFloppy},
      {"raw 1.44 MB", WriteFatImage(Layout1440K(), SampleCollection()).Bytes, DiskImageKind::RawFloppy},
      {"raw 640 KB without a BPB",
       [] {
         FatImageLayout layout = Layout640K();
         layout.WithBpb = false;
         return WriteFatImage(layout, SampleCollection()).Bytes;
       }(),
       DiskImageKind::RawFloppy},
      {"FDI", WrapInFdi(bare, Geometry1232K), DiskImageKind::Fdi},
      {"FDI with a short header", WrapInFdi(bare, Geometry1232K, 32), DiskImageKind::Fdi},
      {"D88, 164 tracks", WrapInD88(bare, Geometry1232K), DiskImageKind::D88},
      {"D88, 160 tracks", WrapInD88(bare, Geometry1232K, ShortTable()), DiskImageKind::D88},
      {"D88, two disks", Joined(WrapInD88(bare, Geometry1232K), WrapInD88(bare, Geometry1232K)),
       DiskImageKind::D88},
      {"raw CD sectors", raw2352, DiskImageKind::CdRaw2352},
      {"text", text, DiskImageKind::None},
      {"zeros of a floppy's size", zeros, DiskImageKind::None},
      {"an empty file", {}, DiskImageKind::None},
  };
  for (const Case& c : cases) EXPECT_EQ(Recognise(c.File), c.Kind) << c.Name;
  // A floppy image is at most MaxFloppyImageBytes long, whatever its head says.
  std::span<const std::uint8_t> head(bare.data(), DiskImageHeadBytes);
  // The length is only claimed, so no buffer of that size is needed. The same head with its true
  // length is recognised as a raw floppy in the table above.
  EXPECT_EQ(RecogniseDiskImage(head, MaxFloppyImageBytes + 1), DiskImageKind::None);
}

TEST(FloppyImage, WrappersUnwrapToTheSectorsTheyHold) {
  const std::vector<std::uint8_t> flat = Image1232K(false);
  std::vector<std::uint8_t> flat1440 = WriteFatImage(Layout1440K(), SampleCollection()).Bytes;
  D88Options inOrder;
  inOrder.InterleavedSectors = false;
  D88Options lastFirst;
  lastFirst.TracksLastFirst = true;
  // SectorSize 0 means that it is not compared: the file with two disks holds one of 1024-byte and
  // one of 512-byte sectors, and a single number cannot cover both.
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> File;
    DiskImageKind Kind;
    std::vector<std::vector<std::uint8_t>> Disks;
    unsigned SectorSize;
  };
  const Case cases[] = {
      {"raw", flat, DiskImageKind::RawFloppy, {flat}, 1024},
      {"raw 1.44 MB", flat1440, DiskImageKind::RawFloppy, {flat1440}, 512},
      {"FDI", WrapInFdi(flat, Geometry1232K), DiskImageKind::Fdi, {flat}, 1024},
      {"FDI of 1.44 MB", WrapInFdi(flat1440, Geometry1440K, 256), DiskImageKind::Fdi, {flat1440}, 512},
      {"D88, 164 tracks, interleaved", WrapInD88(flat, Geometry1232K), DiskImageKind::D88, {flat}, 1024},
      {"D88, 164 tracks, in order", WrapInD88(flat, Geometry1232K, inOrder), DiskImageKind::D88, {flat}, 1024},
      {"D88, 160 tracks", WrapInD88(flat, Geometry1232K, ShortTable()), DiskImageKind::D88, {flat}, 1024},
      {"D88, tracks stored last first", WrapInD88(flat, Geometry1232K, lastFirst), DiskImageKind::D88, {flat}, 1024},
      {"D88 of 1.44 MB", WrapInD88(flat1440, Geometry1440K), DiskImageKind::D88, {flat1440}, 512},
      {"D88, two disks", Joined(WrapInD88(flat, Geometry1232K), WrapInD88(flat1440, Geometry1440K, ShortTable())),
       DiskImageKind::D88, {flat, flat1440}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<FlatDisk> disks;
    std::string error;
    ASSERT_TRUE(UnwrapFloppyImage(c.File, c.Kind, disks, error)) << error;
    ASSERT_EQ(disks.size(), c.Disks.size());
    for (std::size_t i = 0; i < disks.size(); ++i) {
      // Compared as a bool, so a mismatch reports the number of the disk and not the contents of
      // two large vectors.
      EXPECT_TRUE(disks[i].Bytes == c.Disks[i]) << "disk " << i;
      if (c.SectorSize != 0) {
        EXPECT_EQ(disks[i].SectorSize, c.SectorSize);
      }
      FatVolume volume;
      // Also ties the two readers together: the sector size found while unwrapping has to suit the
      // FAT reader, even for the file whose sizes are not compared above.
      EXPECT_TRUE(ReadFatVolume(disks[i], volume, error, Unbounded)) << error;
    }
  }
}

TEST(FloppyImage, WhatAD88FileLacksReadsAsZeros) {
  const std::vector<std::uint8_t> flat = Image1232K(false);
  const std::size_t trackBytes = 8 * 1024;
  D88Options noTrack;
  // Tracks count both heads, so 150 is cylinder 75, head 0. Tracks up to 153 still follow it, and
  // the unwrapped disk must keep its full length with a gap of zeros at byte 150 * 8192 = 1228800.
  noTrack.LeftOutTrack = 150;
  D88Options noSector;
  // The expected gap is the eighth and last sector of track 3, at 3 * 8192 + 7 * 1024 = 31744. The
  // sectors after it must not move up to fill it.
  noSector.SectorLeftOutOfTrack = 3;
  struct Case {
    const char* Name;
    D88Options Options;
    std::size_t From, Count;
  };
  const Case cases[] = {
      {"a track left out", noTrack, 150 * trackBytes, trackBytes},
      {"a sector left out", noSector, 3 * trackBytes + 7 * 1024, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::uint8_t> expected = flat;
    std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(c.From), c.Count, 0);
    std::vector<FlatDisk> disks;
    std::string error;
    ASSERT_TRUE(UnwrapFloppyImage(WrapInD88(flat, Geometry1232K, c.Options), DiskImageKind::D88, disks, error))
        << error;
    ASSERT_EQ(disks.size(), 1u);
    EXPECT_TRUE(disks[0].Bytes == expected);
  }
}

// The value of the filler does not matter, since the disks built from it are refused for their
// sector numbers or sizes.
std::vector<std::uint8_t> SectorData(std::size_t size) { return std::vector<std::uint8_t>(size, 0x5A); }

struct WrapperCase {
  const char* Name;
  DiskImageKind Kind;
  // A function and not a ready vector, so each file is built when its case runs and not while the
  // table is being set up at program start.
  std::function<std::vector<std::uint8_t>()> File;
  const char* Reason;
};

// Changes a copy, so a caller can still use its own vector to work out offsets and sizes in the
// same call.
std::vector<std::uint8_t> Damaged(std::vector<std::uint8_t> file, std::size_t at, std::uint32_t value,
                                  unsigned bytes) {
  PutLe(file, at, value, bytes);
  return file;
}

// Built on the first call and shared by later ones, so the sample image is written once. The
// reference is const because cases that damage it must work on copies.
const std::vector<std::uint8_t>& Sample() {
  static const std::vector<std::uint8_t> flat = Image1232K(false);
  return flat;
}

std::vector<std::uint8_t> SampleD88() { return WrapInD88(Sample(), Geometry1232K); }

// D88 track offsets count from the start of the disk. A first track at 0x2C0 = 704 fits neither
// header length, 672 or 688. The sector of cylinder 255, head 1, number 255 takes only 8192 bytes
// in the file but implies 256 * 2 * 255 * 8192 = 1069547520 bytes unwrapped, so the size must be
// checked before memory is set aside. In the FDI header, 80 cylinders at offset 28 would need
// 1310720 bytes where the data has 1261568.
const WrapperCase WrapperCases[] = {
    {"a D88 track offset past the end", DiskImageKind::D88,
     [] {
       std::vector<std::uint8_t> d88 = SampleD88();
       // Entry 5 of the track table at 0x20 now points 100 bytes past the end of the file.
       return Damaged(d88, 0x20 + 4 * 5, static_cast<std::uint32_t>(d88.size() + 100), 4);
     },
     "track 5 lies past the end of the disk"},
    {"a D88 sector whose data runs past the end", DiskImageKind::D88,
     [] {
       std::vector<std::uint8_t> d88 = SampleD88();
       // Counts back from the end: the last sector has 1024 bytes of data behind a header of 16
       // bytes, and bytes 14 and 15 of that header give the data size.
       return Damaged(d88, d88.size() - 1024 - 16 + 14, 0xFFFF, 2);
     },
     "sector of 65535 bytes that runs past the end of the disk"},
    {"a D88 track whose sectors run past the end", DiskImageKind::D88,
     [] {
       std::vector<std::uint8_t> d88 = SampleD88();
       // Bytes 4 and 5 of a sector header give the number of sectors in the track. Track 153 is
       // the last of the 77 * 2, so a ninth sector would have to lie past the end.
       return Damaged(d88, D88TrackOffset(d88, 153) + 4, 9, 2);
     },
     "track 153 runs past the end of the disk after 8 of its 9 sectors"},
    {"a D88 disk size past the end of the file", DiskImageKind::D88,
     [] {
       std::vector<std::uint8_t> d88 = SampleD88();
       // The disk size is at 0x1C. One byte more than the file holds is the smallest excess, so
       // this checks the exact boundary.
       return Damaged(d88, 0x1C, static_cast<std::uint32_t>(d88.size() + 1), 4);
     },
     "remain in the file"},
    {"a truncated D88 file", DiskImageKind::D88,
     [] {
       std::vector<std::uint8_t> d88 = SampleD88();
       // The header keeps the original size, so the cut shows as a disk larger than the bytes that
       // remain.
       d88.resize(d88.size() / 2);
       return d88;
     },
     "remain in the file"},
    {"a D88 disk of size zero after another", DiskImageKind::D88,
     [] { return Joined(SampleD88(), std::vector<std::uint8_t>(0x2B0, 0)); },
     "disk 2 of the D88 file: its header gives a size of 0 bytes"},
    {"a D88 file with bytes after its disk", DiskImageKind::D88,
     [] { return Joined(SampleD88(), std::vector<std::uint8_t>(100, 0)); },
     "disk 2 of the D88 file: its 100 bytes are too few"},
    {"a D88 track table of neither length", DiskImageKind::D88,
     [] { return Damaged(SampleD88(), 0x20, 0x2C0, 4); }, "its first track lies at offset 704"},
    {"D88 tracks that overlap", DiskImageKind::D88,
     [] {
       std::vector<std::uint8_t> d88 = SampleD88();
       // Entry 1 of the table now points just past track 0's first sector (16 header bytes and
       // 1024 of data). A well-formed sector header stands there, so only a comparison of track
       // ranges can reveal the overlap.
       return Damaged(d88, 0x20 + 4, D88TrackOffset(d88, 0) + 16 + 1024, 4);
     },
     "starts inside track"},
    {"a D88 track inside the header", DiskImageKind::D88,
     [] { return Damaged(SampleD88(), 0x20 + 4 * 162, 0x2B0 - 8, 4); }, "track 162 lies inside the D88 header"},
    {"a D88 disk without tracks", DiskImageKind::D88, [] { return D88Disk({}); }, "lists no track"},
    {"D88 sectors of two sizes", DiskImageKind::D88,
     [] { return D88Disk({{D88Sector{0, 0, 1, SectorData(1024)}, D88Sector{0, 0, 2, SectorData(512)}}}); },
     "its sectors are of 1024 and 512 bytes"},
    {"a D88 sector numbered 0", DiskImageKind::D88,
     [] { return D88Disk({{D88Sector{0, 0, 0, SectorData(512)}}}); }, "(cylinder 0, head 0, sector 0)"},
    {"a D88 sector on a third head", DiskImageKind::D88,
     [] { return D88Disk({{D88Sector{0, 2, 1, SectorData(512)}}}); }, "is not one of an MS-DOS disk"},
    {"a D88 disk that would unwrap to a gigabyte", DiskImageKind::D88,
     [] { return D88Disk({{D88Sector{255, 1, 255, SectorData(8192)}}}); }, "would unwrap to more than"},
    {"an FDI header size past the end", DiskImageKind::Fdi,
     [] {
       std::vector<std::uint8_t> fdi = WrapInFdi(Sample(), Geometry1232K);
       // Offset 8 holds the size of the FDI header, which is where the data begins; the new value
       // puts it 10 bytes past the end.
       return Damaged(fdi, 8, static_cast<std::uint32_t>(fdi.size() + 10), 4);
     },
     "run past the end of the file"},
    {"a truncated FDI file", DiskImageKind::Fdi,
     [] {
       std::vector<std::uint8_t> fdi = WrapInFdi(Sample(), Geometry1232K);
       // One missing byte has to be enough for a refusal; the shortened data must not be padded.
       fdi.resize(fdi.size() - 1);
       return fdi;
     },
     "run past the end of the file"},
    {"an FDI geometry that does not match its data", DiskImageKind::Fdi,
     [] { return Damaged(WrapInFdi(Sample(), Geometry1232K), 28, 80, 4); }, "does not match its data size"},
    {"an FDI header that does not start with zero", DiskImageKind::Fdi,
     [] { return Damaged(WrapInFdi(Sample(), Geometry1232K), 0, 1, 4); }, "does not start with zero"},
    {"an FDI header without geometry", DiskImageKind::Fdi,
     [] { return Damaged(WrapInFdi(Sample(), Geometry1232K), 16, 1000, 4); }, "gives no floppy geometry"},
    {"an image larger than floppies are", DiskImageKind::RawFloppy,
     [] { return std::vector<std::uint8_t>(MaxFloppyImageBytes + 1, 0); }, "more than floppy images hold"},
    {"a CD image as a floppy", DiskImageKind::CdRaw2352, [] { return Sample(); }, "not a floppy image"},
};

TEST(FloppyImage, BrokenWrappersAreRefusedWithAReason) {
  for (const WrapperCase& c : WrapperCases) {
    SCOPED_TRACE(c.Name);
    std::vector<FlatDisk> disks;
    std::string error;
    EXPECT_FALSE(UnwrapFloppyImage(c.File(), c.Kind, disks, error));
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    // In the cases that fail at disk 2 the first disk is intact, so this also checks that a
    // refusal hands back no partial result.
    EXPECT_TRUE(disks.empty());
  }
}

}  // namespace
