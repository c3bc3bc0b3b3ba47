// pitool import IMAGE... (OUT.pi | --outdir DIR) [options]: pictures of any
// kind libvips reads with its trusted loaders as Pi pictures. Several
// pictures are read and quantised at once, one thread each, as many as the
// memory budget holds; the encoder runs on the one emulated machine, so
// encoding and writing take turns under a lock.
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>

#include "pi/pi_encoder.h"
#include "pitool_batch.h"
#include "pitool_catalogue.h"
#include "pitool_import.h"
#include "pitool_module.h"
#include "pitool_save.h"
#include "pitool_session.h"

namespace {

constexpr unsigned MaxWorkers = 16;

std::mutex EncoderLock;  // the emulated machine, its work buffer and the Shift-JIS converter

void ReadIndexedLine(std::uint16_t line, std::uint8_t* colours, void* context) {
  const auto& picture = *static_cast<const IndexedPicture*>(context);
  const std::uint8_t* row = picture.Indices.data() + static_cast<std::size_t>(line) * picture.Width;
  std::copy(row, row + picture.Width, colours);
}

// Encodes into the job's output through a temporary file renamed into place.
int WritePicture(const ImportJob& job, IndexedPicture& picture) {
  std::lock_guard lock(EncoderLock);
  std::string reason;
  PiPictureToSave save;
  save.Width = static_cast<std::uint16_t>(picture.Width);
  save.Height = static_cast<std::uint16_t>(picture.Height);
  save.Palette = picture.Palette;
  save.Comment = job.Comment;
  save.Source = PiLineSource{ReadIndexedLine, &picture};
  if (SavePi(job.Output, save, reason) != 0) return Refuse(job.Output, reason);
  return ExitOk;
}

// Reads and quantises the picture once its memory fits in the budget.
bool ReadIndexed(const ImportJob& job, const ImportSettings& settings, MemoryBudget& budget,
                 IndexedPicture& picture, std::string& reason) {
  SourceHeader header;
  Placement place;
  ScaledPicture scaled;
  if (!ReadSourceHeader(job.Source, header, reason) || !PlacePicture(header, settings, place, scaled, reason))
    return false;
  std::uint64_t needed = MemoryNeeded(header, place, scaled);
  if (!TakeMemory(budget, needed, header, reason)) return false;
  bool read = ReadScaledPicture(job.Source, header, place, settings, scaled, reason) &&
              QuantisePicture(scaled, settings, picture, reason);
  scaled.Rgba = {};
  GiveMemoryBack(budget, needed);
  return read;
}

// One picture; the exit code. Safe to run on several threads at once.
int ImportPicture(const ImportJob& job, const ImportSettings& settings, MemoryBudget& budget) {
  if (SameFile(job.Source, job.Output)) return Refuse(job.Output, IsTheInput);
  IndexedPicture picture;
  std::string reason;
  if (!ReadIndexed(job, settings, budget, picture, reason)) return Refuse(job.Source, reason);
  return WritePicture(job, picture);
}

unsigned Cores() { return std::max(1u, std::thread::hardware_concurrency()); }

std::vector<std::string> Sources(const std::vector<ImportJob>& jobs) {
  std::vector<std::string> sources;
  for (const ImportJob& job : jobs) sources.push_back(job.Source);
  return sources;
}

// Imports the jobs, `workers` at a time, libvips sharing the cores among
// them; returns how many failed, or -1 when libvips did not start.
long ImportEach(const std::vector<ImportJob>& jobs, const ImportSettings& settings) {
  unsigned workers = std::min<unsigned>({Cores(), MaxWorkers, static_cast<unsigned>(jobs.size())});
  std::string reason;
  if (!StartImageLibrary("pitool", static_cast<int>(Cores() / std::max(1u, workers)), reason)) {
    Refuse("libvips", reason);
    return -1;
  }
  PrepareLoaders(Sources(jobs));
  MemoryBudget budget(settings.MaxMemory);
  return static_cast<long>(ConvertNumbered(
      jobs.size(), [&](std::size_t i) { return ImportPicture(jobs[i], settings, budget); }, workers));
}

void ReportLeftOut(const std::vector<LeftOutSource>& leftOut) {
  for (const LeftOutSource& source : leftOut) WriteMessageLine("pitool: " + source.Source + ": " + source.Reason);
}

int ImportIntoFolder(const std::vector<std::string>& files, const std::string& outdir, const ImportSettings& settings) {
  if (!std::filesystem::is_directory(outdir)) return Refuse(outdir, "not a folder");
  ImportPlan plan = PlanImports(files, outdir, settings, false);
  ReportLeftOut(plan.LeftOut);
  long failed = ImportEach(plan.Jobs, settings);
  return failed == 0 && plan.LeftOut.empty() ? ExitOk : ExitBadInput;
}

// The pictures of the folder that are not Pi pictures, not hidden, and
// that libvips has a loader for (trusted or not: those it would read only
// with an untrusted one are refused, each with its line). Sorted by name.
std::vector<std::string> FolderSources(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::error_code error;
    const std::filesystem::path& path = entry.path();
    if (entry.is_regular_file(error) && !HasPiExtension(path) &&
        !path.filename().string().starts_with("."))
      files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> sources;
  for (const std::filesystem::path& path : files)
    if (ImageLibraryReads(path.string())) sources.push_back(path.string());
  return sources;
}

}  // namespace

int PitoolImportFolder(const FolderImport& request) {
  std::string reason;
  if (!StartImageLibrary("pitool", static_cast<int>(Cores()), reason)) return Refuse("libvips", reason);
  ImportSettings settings;
  settings.MaxMemory = request.MaxMemory;
  ImportPlan plan;
  try {
    plan = PlanImports(FolderSources(request.Folder), request.Folder, settings, true);
  } catch (const std::filesystem::filesystem_error& failure) {
    return Refuse(request.Folder, failure.code().message());
  }
  ReportLeftOut(plan.LeftOut);
  if (plan.Jobs.empty()) return ExitOk;
  long failed = ImportEach(plan.Jobs, settings);
  if (failed < 0) return ExitBadInput;
  std::size_t total = plan.Jobs.size(), done = total - static_cast<std::size_t>(failed);
  std::string imported = CountOf(total, "picture") + " imported";
  WriteOutputLine(request.Folder + ": " + (failed == 0 ? imported : std::to_string(done) + " of " + imported));
  return failed == 0 ? ExitOk : ExitBadInput;
}

int PitoolImportCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments, files;
  std::string outdir, problem;
  if (!TakeOutdir(args, outdir, problem)) return UsageError(problem);
  ImportSettings settings;
  if (problem = ParseImportArguments(args, settings, files); !problem.empty()) return UsageError(problem);
  if (!outdir.empty()) {
    if (files.empty()) return UsageError("import --outdir DIR takes one or more pictures");
    return ImportIntoFolder(files, outdir, settings);
  }
  if (files.size() != 2) return UsageError("import takes IMAGE OUT.pi (or IMAGE... --outdir DIR)");
  long failed = ImportEach({{files[0], files[1], ImportTitle(files[0], settings)}}, settings);
  return failed == 0 ? ExitOk : ExitBadInput;
}
