// The names of the pictures import writes into a folder. A source whose
// name a list line can hold keeps it (photo.jpg -> photo.pi); any other
// gets a short name of its own, as DOS gave long names: the first letters
// and digits of its name in capitals, "~" and a number, eight bytes at most
// (IMG_20240101_123456.jpg -> IMG_20~1.pi, the tenth IMG_2~10.pi), the
// number the lowest that no Pi picture of the folder has yet. Such a
// picture's comment is the whole long name, by which a later import finds
// the picture it already wrote for that source, whatever pictures came
// into the folder since.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "machine/sjis.h"
#include "pitool_catalogue.h"
#include "pitool_import.h"

namespace {

constexpr std::size_t ShortNameBytes = 8;
constexpr std::string_view NoLetters = "PIC";  // the short name of a name with no letter or digit to take

// The start of a short name: the name's letters and digits (capitals),
// "_", "-" (never first, where it would read as an option) and Japanese
// characters, in Shift-JIS, at most `limit` bytes.
std::string ShortPrefix(const std::string& stem, std::size_t limit) {
  std::string sjis = Utf8ToSjis(stem), prefix;
  for (std::size_t i = 0; i < sjis.size();) {
    auto byte = static_cast<std::uint8_t>(sjis[i]);
    std::size_t width = IsSjisLeadByte(byte) && i + 1 < sjis.size() ? 2 : 1;
    bool kept = width == 2 || byte >= 0xA1 || std::isalnum(byte) || byte == '_' || (byte == '-' && !prefix.empty());
    if (kept && prefix.size() + width > limit) break;
    if (kept) prefix += width == 1 ? static_cast<char>(std::toupper(byte)) : sjis[i];
    if (kept && width == 2) prefix += sjis[i + 1];
    i += width;
  }
  return prefix.empty() ? std::string(NoLetters.substr(0, limit)) : prefix;
}

// The short name numbered n, host form (UTF-8), without ".pi".
std::string ShortName(const std::string& stem, unsigned n) {
  std::string number = "~" + std::to_string(n);
  return SjisToUtf8(ShortPrefix(stem, ShortNameBytes - number.size())) + number;
}

// The number n of a name "PREFIX~n", or 0.
unsigned ShortNumber(const std::string& name) {
  std::size_t tilde = name.rfind('~');
  unsigned n = 0;
  if (tilde == std::string::npos || tilde + 1 == name.size()) return 0;
  for (std::size_t i = tilde + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || n > 9999999) return 0;
    n = n * 10 + static_cast<unsigned>(name[i] - '0');
  }
  return n;
}

// The Pi pictures of the folder output goes to, and the names given so far.
struct FolderPictures {
  std::string Folder;
  std::vector<std::filesystem::path> Existing;  // sorted by the number of a short name
  std::set<std::string> Taken;        // the same in lower case, and those given
  std::set<std::string> Claimed;      // short names found standing for a source
};

FolderPictures PicturesIn(const std::string& folder) {
  FolderPictures pictures{folder, {}, {}, {}};
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (!HasPiExtension(entry->path())) continue;
    pictures.Existing.push_back(entry->path());
    pictures.Taken.insert(AsciiLower(entry->path().stem().string()));
  }
  auto number = [](const std::filesystem::path& path) { return ShortNumber(path.stem().string()); };
  std::sort(pictures.Existing.begin(), pictures.Existing.end(),
            [&](const auto& a, const auto& b) { return number(a) != number(b) ? number(a) < number(b) : a < b; });
  return pictures;
}

std::string PiPath(const FolderPictures& pictures, const std::string& name) {
  return (std::filesystem::path(pictures.Folder) / (name + ".pi")).string();
}

// The short-named picture of the folder already written for a source of
// this name and comment, lowest number first; "" when there is none.
std::string FindWritten(FolderPictures& pictures, const std::string& stem, const std::string& comment) {
  for (const std::filesystem::path& file : pictures.Existing) {
    std::string name = file.stem().string(), written;
    unsigned n = ShortNumber(name);
    if (n == 0 || AsciiLower(name) != AsciiLower(ShortName(stem, n)) || pictures.Claimed.contains(AsciiLower(name)))
      continue;
    if (!ReadPiComment(file.string(), written) || written != comment) continue;
    pictures.Claimed.insert(AsciiLower(name));
    return file.string();
  }
  return {};
}

std::string NewShortName(FolderPictures& pictures, const std::string& stem) {
  for (unsigned n = 1;; ++n) {
    std::string name = ShortName(stem, n);
    if (pictures.Taken.insert(AsciiLower(name)).second) return PiPath(pictures, name);
  }
}

// True when the folder has a Pi picture of exactly this name (its
// extension in any case).
bool Written(const FolderPictures& pictures, const std::string& stem) {
  return std::any_of(pictures.Existing.begin(), pictures.Existing.end(),
                     [&](const std::filesystem::path& file) { return file.stem() == stem; });
}

}  // namespace

ImportPlan PlanImports(const std::vector<std::string>& sources, const std::string& outdir,
                       const ImportSettings& settings, bool skipWritten) {
  ImportPlan plan;
  FolderPictures pictures = PicturesIn(outdir);
  std::set<std::string> stems;
  std::vector<std::string> needShortNames;
  for (const std::string& source : sources) {
    std::string stem = std::filesystem::path(source).stem().string();
    if (!stems.insert(stem).second) {
      plan.LeftOut.push_back({source, "left out, another picture of that name is imported"});
    } else if (!ListNameProblem(stem).empty()) {
      needShortNames.push_back(source);
    } else if (!(skipWritten && Written(pictures, stem))) {
      pictures.Taken.insert(AsciiLower(stem));
      plan.Jobs.push_back({source, PiPath(pictures, stem), ImportTitle(source, settings)});
    } else {
      pictures.Taken.insert(AsciiLower(stem));
    }
  }
  for (const std::string& source : needShortNames) {
    std::string stem = std::filesystem::path(source).stem().string();
    std::string comment = settings.Title.empty() ? LongNameTitle(source) : settings.Title;
    std::string output = FindWritten(pictures, stem, comment);
    if (skipWritten && !output.empty()) continue;
    plan.Jobs.push_back({source, output.empty() ? NewShortName(pictures, stem) : output, comment});
  }
  return plan;
}

std::string LongNameTitle(const std::string& path) {
  return CutTitle(Utf8ToSjis(std::filesystem::path(path).stem().string()), std::string::npos);
}
