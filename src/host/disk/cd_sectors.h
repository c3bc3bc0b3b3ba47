// A raw CD image (2352-byte sectors: Mode 1 with its user data at 16, Mode 2
// Form 1 at 24) seen as the stream of 2048-byte sectors an ISO 9660 reader
// wants, found by the sync pattern that starts every data sector or by the
// first data track of the image's .CUE sheet.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Where the stream's sectors lie in the image file: sector n's 2048 bytes
// start at FirstSectorOffset + n x SectorSize + UserDataOffset.
struct CdSectorLayout {
  std::uint64_t FirstSectorOffset = 0;
  unsigned UserDataOffset = 16;
  std::uint64_t SectorCount = 0;  // 0 from a cue sheet: up to the end of its file (see FitCdLayoutToFile)
  unsigned SectorSize = 2352;     // 2048 for a plain image a cue sheet names, 2336 for Mode 2 without sync
};

constexpr unsigned CdStreamSectorBytes = 2048;

// Reads a cue sheet: the file of its first data track (as written, quotes
// removed; relative to the sheet's folder), where that track starts in it and
// in which mode; SectorCount when a later track of the same file ends it.
bool ReadCueSheet(std::string_view cueText, std::string& binFileName, CdSectorLayout& layout, std::string& error);

// Recognises a raw image of 2352-byte sectors by the sync pattern and mode of
// its first sector (head holds the file's first bytes).
bool DetectRawCdLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize, CdSectorLayout& layout);

// Sets SectorCount to what the image file of fileSize bytes holds (no more
// than a cue sheet gave); false when the track starts past its end.
bool FitCdLayoutToFile(CdSectorLayout& layout, std::uint64_t fileSize, std::string& error);

// The stream's size in bytes.
std::uint64_t CdStreamSize(const CdSectorLayout& layout);

// Maps an offset of the 2048-byte stream to the file offset and the bytes
// left in that sector; both are 0 at or past the end of the stream.
std::uint64_t CdStreamToFileOffset(const CdSectorLayout& layout, std::uint64_t streamOffset,
                                   std::uint32_t& bytesLeftInSector);
