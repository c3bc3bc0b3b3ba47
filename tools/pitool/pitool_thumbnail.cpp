// pitool thumbnail IN.pi OUT.png SIZE: the picture scaled down to fit within
// SIZE x SIZE (never up), as an RGB PNG, for file managers.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/shown_colour.h"
#include "pi/pi_decoder.h"
#include "pitool_files.h"
#include "pitool_png.h"
#include "pitool_session.h"

namespace {

// Filled by KeepGroup over several calls and then read by Scale. Indices holds one byte a pixel,
// row after row without padding, so pixel (x, y) is at y * Width + x.
struct DecodedPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Indices;
  std::uint8_t Palette[48] = {};  // the colours as the machine shows them
};

// The decoder's output: keeps every line as colour indices, and the palette
// as it is shown.
bool KeepGroup(CodecWorkArea& area, void* context) {
  auto& picture = *static_cast<DecodedPicture*>(context);
  // Empty Indices mark the first call, the one time the size and palette are taken over and room
  // for the whole picture is reserved.
  if (picture.Indices.empty()) {
    picture.Width = area.Width;
    picture.Height = area.Height;
    for (int i = 0; i < 48; ++i) picture.Palette[i] = ShownComponent(area.Palette[i]);
    picture.Indices.reserve(static_cast<std::size_t>(area.Width) * area.Height);
  }
  const std::uint8_t* line = area.PixelBuffer + area.AreaStart;
  // Takes up to four lines a call and counts LinesLeft down itself; with ten lines left, three
  // calls take 4, 4 and 2. The colour index is in the upper four bits of a pixel byte, so it is 0
  // to 15 and stays within the 16 palette entries.
  for (int row = 0; row < 4 && area.LinesLeft > 0; ++row, line += area.Width, --area.LinesLeft)
    for (int x = 0; x < area.Width; ++x) picture.Indices.push_back(line[x] >> 4);
  return area.LinesLeft == 0;
}

// Box-filters the picture's colours into width x height RGB pixels.
std::vector<std::uint8_t> Scale(const DecodedPicture& picture, int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The source box of one output pixel; each box starts where the previous one ends. From 640
      // to 200 columns, x = 1 covers columns 3 to 5 and x = 4 covers 12 to 15. The max keeps at
      // least one column and row in a box, so count is never zero in the division below.
      int x0 = x * picture.Width / width, x1 = std::max(x0 + 1, (x + 1) * picture.Width / width);
      int y0 = y * picture.Height / height, y1 = std::max(y0 + 1, (y + 1) * picture.Height / height);
      unsigned sum[3] = {0, 0, 0}, count = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx, ++count)
          for (int c = 0; c < 3; ++c)
            sum[c] +=
                picture.Palette[picture.Indices[static_cast<std::size_t>(sy) * picture.Width + sx] * 3 + c];
      // Colours are averaged, not indices, whose order says nothing about colour. The division
      // rounds down: 255, 255, 255 and 0 give 191.
      for (int c = 0; c < 3; ++c)
        rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] = static_cast<std::uint8_t>(sum[c] / count);
    }
  return rgb;
}

// Writes the RGB pixels as a PNG; "" or the reason.
std::string WriteThumbnail(const std::string& out, const std::vector<std::uint8_t>& rgb, int width, int height) {
  PngWriter writer;
  // Each step runs only if the ones before it succeeded, while PngClose below runs on every path.
  bool written = PngOpen(writer, out) && PngStart(writer, width, height, nullptr);
  for (int y = 0; written && y < height; ++y)
    written = PngWriteRgbRow(writer, rgb.data() + static_cast<std::size_t>(y) * width * 3);
  written = written && PngFinish(writer);
  PngClose(writer);
  if (written) return {};
  return writer.Reason.empty() ? "cannot write the PNG" : writer.Reason;
}

}  // namespace

int RunThumbnail(const std::vector<std::string>& args) {
  if (args.size() != 3) return UsageError("thumbnail takes IN.pi OUT.png SIZE");
  int size = 0;
  try {
    size = std::stoi(args[2]);
  } catch (...) {
    // Text that is no number, or one too large for int, becomes 0 and is refused by the range
    // check below.
    size = 0;
  }
  if (size < 1 || size > 4096) return UsageError("SIZE must be a number from 1 to 4096");
  std::string dosPath, reason;
  if (SameFile(args[0], args[1])) return Refuse(args[1], IsTheInput);
  if (reason = InputProblem(args[0]); !reason.empty()) return Refuse(args[0], reason);
  if (!CodecPath(args[0], dosPath, reason)) return Refuse(args[0], reason);
  DecodedPicture picture;
  // Starting the machine as an argument ensures that the work buffer is mapped before the decoder
  // runs. The output is not opened until decoding has succeeded, so an unreadable picture leaves
  // an existing thumbnail alone.
  std::int16_t result = PiDecode(dosPath, StartPitoolMachine(), PitoolWorkParagraphs, 0, 0, 100, 0,
                                 PiOutput{KeepGroup, &picture});
  if (result != 0) return Refuse(args[0], ResultText(result, args[0]));
  // The tighter side decides, and 1.0 prevents enlarging: 640 x 400 into 128 gives factors 0.2 and
  // 0.32, hence 128 x 80.
  double factor = std::min({1.0, double(size) / picture.Width, double(size) / picture.Height});
  // A very flat or narrow picture could round to nothing: 640 x 2 into 100 gives a height of 0,
  // raised to 1.
  int width = std::max(1, static_cast<int>(picture.Width * factor + 0.5));
  int height = std::max(1, static_cast<int>(picture.Height * factor + 0.5));
  reason = WriteThumbnail(args[1], Scale(picture, width, height), width, height);
  return reason.empty() ? ExitOk : Refuse(args[1], reason);
}
