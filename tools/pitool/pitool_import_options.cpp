// The options of pitool import.
#include <charconv>
#include <filesystem>

#include "machine/sjis.h"
#include "pitool_catalogue.h"
#include "pitool_import.h"

namespace {

constexpr std::size_t TitleBytes = 50;  // what a list title holds
// The message for --size in TakeValue spells these limits out as text, so both change together.
constexpr int MinWidth = 8, MaxWidth = 1280, MaxHeight = 65535;

// The whole text must be the number: "640" passes, "640px" stops early and fails. A number out of
// range has already been stored in value when this returns false, so the settings count only if
// parsing ends without a message.
bool ParseInt(std::string_view text, int low, int high, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// Splits at the first x: "640x400" gives 640 and 400, while "640x400x2" fails because "400x2" is
// no whole number. An odd width such as 641 is refused too.
bool ParseSize(std::string_view text, ImportSettings& settings) {
  std::size_t x = text.find('x');
  return x != std::string_view::npos && ParseInt(text.substr(0, x), MinWidth, MaxWidth, settings.Width) &&
         settings.Width % 2 == 0 && ParseInt(text.substr(x + 1), 1, MaxHeight, settings.Height);
}

bool ParseDither(std::string_view text, double& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written as two positive comparisons, this also refuses "nan", which from_chars accepts.
  return error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 1;
}

bool ParseBackground(std::string_view text, std::uint8_t colour[3]) {
  if (text.size() != 6) return false;
  for (int i = 0; i < 3; ++i) {
    // Each pair of digits is read by itself, so "ff8000" becomes 255, 128, 0; a pair cannot exceed
    // 255 and overflow the byte.
    auto [end, error] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, colour[i], 16);
    if (error != std::errc() || end != text.data() + 2 * i + 2) return false;
  }
  return true;
}

std::string TakeTitle(const std::string& utf8, ImportSettings& settings) {
  std::string sjis = Utf8ToSjis(utf8);
  // A character lost in Shift-JIS does not survive the way back, so comparing the round trip finds
  // it.
  if (SjisToUtf8(sjis) != utf8) return "the title has characters outside code page 932";
  settings.Title = CutTitle(sjis, TitleBytes);
  return {};
}

// An option that takes a value; the usage message when the value is wrong.
std::string TakeValue(const std::string& option, const std::string& value, ImportSettings& settings) {
  if (option == "--size") {
    if (!ParseSize(value, settings)) return "--size takes WxH: an even width 8..1280, a height 1..65535";
  } else if (option == "--colours" || option == "--colors") {
    // Sixteen is also what the 48 palette bytes of IndexedPicture hold, three to a colour.
    if (!ParseInt(value, 2, 16, settings.Colours)) return option + " takes a number from 2 to 16";
  } else if (option == "--dither") {
    if (!ParseDither(value, settings.Dither)) return "--dither takes a level from 0 to 1";
  } else if (option == "--background") {
    if (!ParseBackground(value, settings.Background)) return "--background takes RRGGBB in hexadecimal";
  } else if (option == "--max-memory") {
    if (!ParseMemorySize(value, settings.MaxMemory)) return std::string(MaxMemoryUsage);
  } else {
    // Only --title is left here: an option added to the caller's list without a branch above would
    // set the title.
    return TakeTitle(value, settings);
  }
  return {};
}

}  // namespace

std::string ParseImportArguments(const std::vector<std::string>& args, ImportSettings& settings,
                                 std::vector<std::string>& files) {
  bool fill = false, keep = false, sized = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--fill") {
      fill = true;
    } else if (arg == "--keep") {
      keep = true;
    } else if (arg == "--aspect") {
      settings.Aspect = true;
    } else if (arg == "--size" || arg == "--colours" || arg == "--colors" || arg == "--dither" ||
               arg == "--background" || arg == "--title" || arg == "--max-memory") {
      if (i + 1 == args.size()) return arg + " needs a value";
      // The next argument is taken whatever it looks like, so "--title --fill" sets the title
      // "--fill".
      if (std::string problem = TakeValue(arg, args[++i], settings); !problem.empty()) return problem;
      // Remembered apart, since a size equal to the default 640x400 would not show in the
      // settings.
      sized = sized || arg == "--size";
    } else if (arg.starts_with("--")) {
      return "import has no option '" + arg + "'";
    } else {
      files.push_back(arg);
    }
  }
  // Checked after the loop, so the order of the options does not matter.
  if (keep && (fill || sized || settings.Aspect))
    return "--keep keeps the picture's own pixels: it goes with none of --fill, --size and --aspect";
  settings.Sizing = keep ? ImportSizing::Keep : fill ? ImportSizing::Fill : ImportSizing::Fit;
  return {};
}

std::string ImportTitle(const std::string& path, const ImportSettings& settings) {
  if (!settings.Title.empty()) return settings.Title;
  return CutTitle(Utf8ToSjis(std::filesystem::path(path).stem().string()), TitleBytes);
}
