// pitool encode: a PNG of at most 16 colours through the encoder into a Pi
// picture, the PNG's indices read line by line as the encoder asks.
#include <charconv>

#include "machine/shown_colour.h"
#include "machine/sjis.h"
#include "pi/pi_encoder.h"
#include "pi/pi_format.h"
#include "pitool_batch.h"
#include "pitool_png.h"
#include "pitool_save.h"
#include "pitool_session.h"

namespace {

// Counted in bytes after the conversion to Shift-JIS, so a comment of two-byte characters holds at
// most 127 of them.
constexpr std::size_t MaxComment = 255;
// The largest std::int16_t, which keeps the cast in ParseCoordinate from changing the value.
constexpr int MaxPosition = 32767;

struct EncodeSettings {
  std::string In, Out;
  std::string Comment;  // Shift-JIS
  std::uint8_t Options = 0;
  std::int16_t X = 0, Y = 0;
};

void ReadPngLine(std::uint16_t line, std::uint8_t* colours, void* context) {
  const auto& picture = *static_cast<const PngPicture*>(context);
  const std::uint8_t* row = picture.Indices.data() + static_cast<std::size_t>(line) * picture.Width;
  std::copy(row, row + picture.Width, colours);
}

// The whole text must be a number: "12a" stops early, an empty text is an error, and "-5" and
// "40000" parse but fall outside the range. value is set only on success.
bool ParseCoordinate(std::string_view text, std::int16_t& value) {
  int number = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < 0 || number > MaxPosition)
    return false;
  value = static_cast<std::int16_t>(number);
  return true;
}

// Splits at the first comma, so "10,20" gives X 10 and Y 20, while "1,2,3" fails because "2,3" is
// no whole number. X may already be set when Y fails; the caller then gives up with a usage
// message.
bool ParsePosition(std::string_view text, EncodeSettings& settings) {
  std::size_t comma = text.find(',');
  return comma != std::string_view::npos && ParseCoordinate(text.substr(0, comma), settings.X) &&
         ParseCoordinate(text.substr(comma + 1), settings.Y);
}

// The comment as the file stores it; empty message when it can be stored.
std::string TakeComment(const std::string& utf8, EncodeSettings& settings) {
  settings.Comment = Utf8ToSjis(utf8);
  // Converting back and comparing finds the characters that the conversion could not keep.
  if (SjisToUtf8(settings.Comment) != utf8) return "the comment has characters outside code page 932";
  if (settings.Comment.find('\x1A') != std::string::npos) return "the comment may not contain the byte 1Ah";
  if (settings.Comment.size() > MaxComment) return "the comment is longer than 255 bytes in code page 932";
  return {};
}

// The arguments; an empty string when they are all understood, else the
// usage message.
std::string ParseArguments(const std::vector<std::string>& args, EncodeSettings& settings,
                           std::vector<std::string>& files) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool hasValue = i + 1 < args.size();
    if (arg == "--default-palette") {
      settings.Options |= SaveDefaultPalette;
    } else if (arg == "--aspect") {
      settings.Options |= SaveAspect;
    } else if (arg == "--comment" || arg == "--position") {
      if (!hasValue) return arg + " needs a value";
      // Stepping i here takes the next argument as the value whatever it looks like, so a comment
      // may begin with "--".
      const std::string& value = args[++i];
      if (arg == "--position" && !ParsePosition(value, settings))
        return "--position takes X,Y, each 0..32767";
      if (arg == "--comment") {
        if (std::string problem = TakeComment(value, settings); !problem.empty()) return problem;
      }
    } else if (arg.starts_with("--")) {
      return "encode has no option '" + arg + "'";
    } else {
      // The order is kept, since without --outdir the first name is the input and the second the
      // output.
      files.push_back(arg);
    }
  }
  return {};
}

// Converts one file; the exit code. A failure leaves no output file, and an
// existing one as it was.
int ConvertPngToPi(const EncodeSettings& settings) {
  // picture and palette must outlive the SavePi call, because save refers to them and the lines
  // are read from picture only when the encoder asks.
  PngPicture picture;
  std::string reason;
  if (SameFile(settings.In, settings.Out)) return Refuse(settings.Out, IsTheInput);
  if (!ReadPngPicture(settings.In, picture, reason)) return Refuse(settings.In, reason);
  // Each colour as the palette byte the machine shows nearest to it.
  std::uint8_t palette[48];
  // 48 is 16 colours of three components each, converted one component at a time.
  for (int i = 0; i < 48; ++i) palette[i] = PaletteByteNearest(picture.Palette[i]);
  PiPictureToSave save;
  save.Width = static_cast<std::uint16_t>(picture.Width);
  save.Height = static_cast<std::uint16_t>(picture.Height);
  save.Options = settings.Options;
  save.Palette = palette;
  save.Comment = settings.Comment;
  save.X = settings.X;
  save.Y = settings.Y;
  save.Source = PiLineSource{ReadPngLine, &picture};
  std::int16_t result = SavePi(settings.Out, save, reason);
  // A size the format cannot take is the input's fault, so the message names the PNG; other
  // failures name the output.
  if (result == PiBadSize) return Refuse(settings.In, reason);
  if (result != 0) return Refuse(settings.Out, reason);
  return ExitOk;
}

}  // namespace

int RunEncode(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments, files;
  std::string outdir, problem;
  // Must come before ParseArguments, which would reject --outdir as an unknown option.
  if (!TakeOutdir(args, outdir, problem)) return UsageError(problem);
  EncodeSettings settings;
  if (problem = ParseArguments(args, settings, files); !problem.empty()) return UsageError(problem);
  if (!outdir.empty()) {
    if (files.empty()) return UsageError("encode --outdir DIR takes one or more IN.png");
    return ConvertEach(files, outdir, ".pi", [&](const std::string& in, const std::string& out) {
      // Each file gets its own copy of the settings: the options are shared, and only In and Out
      // differ.
      EncodeSettings each = settings;
      each.In = in;
      each.Out = out;
      return ConvertPngToPi(each);
    });
  }
  if (files.size() != 2) return UsageError("encode takes IN.png OUT.pi (or IN.png... --outdir DIR)");
  settings.In = files[0];
  settings.Out = files[1];
  return ConvertPngToPi(settings);
}
