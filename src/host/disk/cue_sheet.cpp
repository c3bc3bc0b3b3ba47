// Cue sheets, read only as far as the first data track: the FILE it is in,
// its TRACK mode and its INDEX 01. The tracks before it in the same file set
// where it starts there: each takes the frames up to the next one's first
// INDEX, at its own sector size.
#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "host/disk/cd_sectors.h"
#include "host/disk/disk_bytes.h"

namespace {

// Modes that are not data stay in the table because their sector size is needed to find a data
// track that follows them in the same file.
struct TrackMode {
  std::string_view Name;
  unsigned SectorSize;
  bool IsData;
  unsigned UserDataOffset;
};
constexpr TrackMode TrackModes[] = {
    {"AUDIO", 2352, false, 0},      {"CDG", 2448, false, 0},        {"MODE1/2048", 2048, true, 0},
    {"MODE1/2352", 2352, true, 16}, {"MODE2/2048", 2048, true, 0},  {"MODE2/2324", 2324, false, 0},
    {"MODE2/2336", 2336, true, 8},  {"MODE2/2352", 2352, true, 24}, {"CDI/2336", 2336, false, 0},
    {"CDI/2352", 2352, false, 0},
};
constexpr std::uint64_t FramesPerSecond = 75;

struct CueTrack {
  std::size_t File;  // the number of its FILE command
  // Points into the constant TrackModes table, so copies of a track stay valid when the vector
  // grows.
  const TrackMode* Mode;
  // FirstIndex is the time of whichever INDEX comes first, Index01 that of INDEX 01; a track with
  // only INDEX 01 has both equal. CheckTracks must pass before either is dereferenced without a
  // test.
  std::optional<std::uint64_t> FirstIndex, Index01;  // frames from the start of the file
};

struct CueFile {
  std::string Name;
  bool Binary;
};

std::string Upper(std::string_view word) {
  std::string upper(word);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 7Fh can be where char is signed.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The words of a line; a word in double quotes may hold blanks.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
  words.clear();
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at == line.size()) return true;
    if (line[at] == '"') {
      std::size_t close = line.find('"', at + 1);
      // An unclosed quote is the one way a line fails to split.
      if (close == std::string_view::npos) return false;
      words.emplace_back(line.substr(at + 1, close - at - 1));
      at = close + 1;
    } else {
      // Only a quote at the start of a word is special; inside a bare word it is an ordinary
      // character.
      std::size_t end = line.find_first_of(" \t", at);
      if (end == std::string_view::npos) end = line.size();
      words.emplace_back(line.substr(at, end - at));
      at = end;
    }
  }
}

// "mm:ss:ff" as frames.
std::optional<std::uint64_t> ReadTime(std::string_view text) {
  // Each field takes at most three digits, so the sums cannot overflow. For example 02:03:10 gives
  // (2 x 60 + 3) x 75 + 10 = 9235 frames.
  std::uint64_t fields[3] = {0, 0, 0};
  std::size_t field = 0, digits = 0;
  for (char c : text) {
    if (c == ':' && field < 2 && digits > 0) {
      ++field;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 3) {
      fields[field] = fields[field] * 10 + static_cast<std::uint64_t>(c - '0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  // Too few fields or a trailing colon with no digits after it are refused here, as are seconds of
  // 60 or more and frames of 75 or more.
  if (field != 2 || digits == 0 || fields[1] >= 60 || fields[2] >= FramesPerSecond) return std::nullopt;
  return (fields[0] * 60 + fields[1]) * FramesPerSecond + fields[2];
}

const TrackMode* FindTrackMode(std::string_view name) {
  for (const TrackMode& mode : TrackModes) {
    if (mode.Name == name) return &mode;
  }
  return nullptr;
}

struct CueSheet {
  std::vector<CueFile> Files;
  std::vector<CueTrack> Tracks;
};

// Takes one line's command into the sheet.
bool ReadCommand(const std::vector<std::string>& words, CueSheet& sheet, std::string& error) {
  // Needs at least one word, which ReadLines ensures. A command other than FILE, TRACK and INDEX
  // falls through and is accepted without effect.
  std::string command = Upper(words[0]);
  if (command == "FILE") {
    if (words.size() < 2) return Refuse(error, "FILE names no file");
    // A FILE without a type counts as BINARY.
    sheet.Files.push_back(CueFile{words[1], words.size() < 3 || Upper(words[2]) == "BINARY"});
  } else if (command == "TRACK") {
    if (sheet.Files.empty()) return Refuse(error, "TRACK comes before any FILE");
    if (words.size() < 3) return Refuse(error, "TRACK gives no mode");
    const TrackMode* mode = FindTrackMode(Upper(words[2]));
    if (mode == nullptr) return Refuse(error, "the track mode " + words[2] + " is not known");
    // A track belongs to the latest FILE, so the tracks of one file are always neighbours in
    // Tracks; TrackStartOffset depends on this.
    sheet.Tracks.push_back(CueTrack{sheet.Files.size() - 1, mode, std::nullopt, std::nullopt});
  } else if (command == "INDEX") {
    if (sheet.Tracks.empty()) return Refuse(error, "INDEX comes before any TRACK");
    std::optional<std::uint64_t> frame = words.size() >= 3 ? ReadTime(words[2]) : std::nullopt;
    if (!frame) return Refuse(error, "INDEX gives no time mm:ss:ff");
    CueTrack& track = sheet.Tracks.back();
    if (!track.FirstIndex) track.FirstIndex = frame;
    if (words[1] == "01" || words[1] == "1") track.Index01 = frame;
  }
  return true;
}

bool ReadLines(std::string_view text, CueSheet& sheet, std::string& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string> words;
  for (std::size_t number = 1; !text.empty(); ++number) {
    // find gives npos on a last line without a newline, and min turns that into the rest of the
    // text; the min below likewise stops the removal at the end.
    std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string problem;
    if (!SplitWords(line, words)) {
      problem = "a quote is not closed";
    } else if (!words.empty()) {
      // The result can be ignored because every refusal leaves a text in problem, which is tested
      // below.
      ReadCommand(words, sheet, problem);
    }
    if (!problem.empty()) return Refuse(error, "line " + std::to_string(number) + " of the cue sheet: " + problem);
  }
  return true;
}

// Checks that each track has its INDEX 01 and that a file's tracks follow
// one another in time.
bool CheckTracks(const CueSheet& sheet, std::string& error) {
  for (std::size_t i = 0; i < sheet.Tracks.size(); ++i) {
    const CueTrack& track = sheet.Tracks[i];
    if (!track.Index01) return Refuse(error, "track " + std::to_string(i + 1) + " of the cue sheet has no INDEX 01");
    // Index01 is only ever set after FirstIndex, so the test above covers both.
    if (*track.Index01 < *track.FirstIndex) {
      return Refuse(error, "track " + std::to_string(i + 1) + " of the cue sheet has its INDEX 01 before its INDEX 00");
    }
    // Only neighbours in the same file are compared, since times start again at 0 with each FILE.
    // Together with the check above, this keeps the unsigned subtractions in TrackStartOffset and
    // ReadCueSheet from wrapping.
    if (i > 0 && sheet.Tracks[i - 1].File == track.File && *track.FirstIndex < *sheet.Tracks[i - 1].Index01) {
      return Refuse(error, "track " + std::to_string(i + 1) + " of the cue sheet starts before the track before it");
    }
  }
  return true;
}

// The byte offset in its file of data track d's INDEX 01.
std::uint64_t TrackStartOffset(const CueSheet& sheet, std::size_t d) {
  // Say an AUDIO track is followed by a MODE1/2048 track with INDEX 00 at 00:10:00 and INDEX 01 at
  // 00:12:00. The audio takes 750 frames x 2352 = 1764000 bytes, the gap 150 x 2048 = 307200, so
  // the data starts at byte 2071200.
  std::uint64_t offset = 0;
  std::uint64_t segmentStart = 0;  // the file's first track takes the frames from its start
  for (std::size_t i = 0; i < d; ++i) {
    if (sheet.Tracks[i].File != sheet.Tracks[d].File) continue;
    // Track i + 1 exists and lies in the same file, because i is below d and a file's tracks are
    // neighbours.
    std::uint64_t next = *sheet.Tracks[i + 1].FirstIndex;
    offset += (next - segmentStart) * sheet.Tracks[i].Mode->SectorSize;
    segmentStart = next;
  }
  return offset + (*sheet.Tracks[d].Index01 - segmentStart) * sheet.Tracks[d].Mode->SectorSize;
}

}  // namespace

bool ReadCueSheet(std::string_view cueText, std::string& binFileName, CdSectorLayout& layout, std::string& error) {
  CueSheet sheet;
  if (!ReadLines(cueText, sheet, error) || !CheckTracks(sheet, error)) return false;
  auto data = std::find_if(sheet.Tracks.begin(), sheet.Tracks.end(), [](const CueTrack& t) { return t.Mode->IsData; });
  if (data == sheet.Tracks.end()) return Refuse(error, "the cue sheet names no data track");
  std::size_t d = static_cast<std::size_t>(data - sheet.Tracks.begin());
  const CueFile& file = sheet.Files[data->File];
  if (!file.Binary) return Refuse(error, "the cue sheet's data track lies in a file that is not BINARY");
  layout = CdSectorLayout{};
  layout.SectorSize = data->Mode->SectorSize;
  layout.UserDataOffset = data->Mode->UserDataOffset;
  layout.FirstSectorOffset = TrackStartOffset(sheet, d);
  if (d + 1 < sheet.Tracks.size() && sheet.Tracks[d + 1].File == data->File) {
    // The count stops at the next track's first INDEX, so a gap before that track is left out.
    // With no later track in the file, SectorCount stays 0.
    layout.SectorCount = *sheet.Tracks[d + 1].FirstIndex - *data->Index01;
    // An empty track has to be refused here, because FitCdLayoutToFile would take a count of 0 as
    // running to the end of the file.
    if (layout.SectorCount == 0) return Refuse(error, "the cue sheet's data track holds no sector");
  }
  binFileName = file.Name;
  return true;
}
