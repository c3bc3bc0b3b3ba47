// pitool decode: a Pi picture through the decoder into an indexed PNG, four
// lines at a time as the decoder completes them.
#include "machine/shown_colour.h"
#include "pi/pi_decoder.h"
#include "pitool_batch.h"
#include "pitool_files.h"
#include "pitool_png.h"
#include "pitool_session.h"

namespace {

struct PngTarget {
  std::string Path;
  PngWriter Writer;
  bool Started = false;  // the decoder has delivered lines
  bool Failed = false;
};

// Begins the PNG and writes its header, whose palette holds the colours the
// machine shows. Only a picture the decoder took gets this far.
bool StartPng(PngTarget& target, const CodecWorkArea& area) {
  std::uint8_t shown[48];
  for (int i = 0; i < 48; ++i) shown[i] = ShownComponent(area.Palette[i]);
  return PngOpen(target.Writer, target.Path) && PngStart(target.Writer, area.Width, area.Height, shown);
}

// The decoder's output: the PNG header at the first group, then its lines.
// A PNG failure ends the decoding by reporting the picture complete.
bool TakePngGroup(CodecWorkArea& area, void* context) {
  auto& target = *static_cast<PngTarget*>(context);
  if (!target.Started) {
    target.Started = true;
    target.Failed = !StartPng(target, area);
  }
  const std::uint8_t* line = area.PixelBuffer + area.AreaStart;
  for (int row = 0; row < 4 && area.LinesLeft > 0 && !target.Failed; ++row, line += area.Width) {
    target.Failed = !PngWriteRow(target.Writer, line, 4);  // the pixels hold colour x 16
    --area.LinesLeft;
  }
  return area.LinesLeft == 0 || target.Failed;
}

// Converts one file; the exit code. A failure leaves no output file, and an
// existing one as it was.
int ConvertPiToPng(const std::string& in, const std::string& out) {
  std::string dosPath, reason;
  if (SameFile(in, out)) return Refuse(out, IsTheInput);
  if (reason = InputProblem(in); !reason.empty()) return Refuse(in, reason);
  if (!CodecPath(in, dosPath, reason)) return Refuse(in, reason);
  std::uint16_t segment = StartPitoolMachine();
  PngTarget target;
  target.Path = out;
  std::int16_t result =
      PiDecode(dosPath, segment, PitoolWorkParagraphs, 0, 0, 100, 0, PiOutput{TakePngGroup, &target});
  bool written = result == 0 && target.Started && !target.Failed && PngFinish(target.Writer);
  PngClose(target.Writer);
  if (written) return ExitOk;
  if (result != 0) return Refuse(in, ResultText(result, in));
  return Refuse(out, target.Writer.Reason.empty() ? "cannot write the PNG" : target.Writer.Reason);
}

}  // namespace

int RunDecode(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments;
  std::string outdir, problem;
  if (!TakeOutdir(args, outdir, problem)) return UsageError(problem);
  for (const std::string& arg : args) {
    if (arg.starts_with("--")) return UsageError("decode has no option '" + arg + "'");
  }
  if (!outdir.empty()) {
    if (args.empty()) return UsageError("decode --outdir DIR takes one or more IN.pi");
    return ConvertEach(args, outdir, ".png", ConvertPiToPng);
  }
  if (args.size() != 2) return UsageError("decode takes IN.pi OUT.png (or IN.pi... --outdir DIR)");
  return ConvertPiToPng(args[0], args[1]);
}
