// pitool import IMAGE... (OUT.pi | --outdir DIR) [options]: pictures of any
// kind libvips reads as Pi pictures. Several pictures are read and
// quantised at once, one thread each; the encoder runs on the one emulated
// machine, so encoding and writing take turns under a lock.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "pi/pi_encoder.h"
#include "pitool_batch.h"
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

// Encodes into out through a temporary file renamed into place.
int WritePicture(const std::string& in, const std::string& out, IndexedPicture& picture,
                 const ImportSettings& settings) {
  std::lock_guard lock(EncoderLock);
  std::string comment = ImportTitle(in, settings), reason;
  PiPictureToSave save;
  save.Width = static_cast<std::uint16_t>(picture.Width);
  save.Height = static_cast<std::uint16_t>(picture.Height);
  save.Palette = picture.Palette;
  save.Comment = comment;
  save.Source = PiLineSource{ReadIndexedLine, &picture};
  if (SavePi(out, save, reason) != 0) return Refuse(out, reason);
  return ExitOk;
}

// One picture; the exit code. Safe to run on several threads at once.
int ImportPicture(const std::string& in, const std::string& out, const ImportSettings& settings) {
  if (SameFile(in, out)) return Refuse(out, IsTheInput);
  ScaledPicture scaled;
  IndexedPicture picture;
  std::string reason;
  if (!ReadScaledPicture(in, settings, scaled, reason)) return Refuse(in, reason);
  if (!QuantisePicture(scaled, settings, picture, reason)) return Refuse(in, reason);
  return WritePicture(in, out, picture, settings);
}

unsigned Cores() { return std::max(1u, std::thread::hardware_concurrency()); }

// Converts the files into outdir, `workers` at a time, libvips sharing the
// cores among them.
int ImportEach(const std::vector<std::string>& files, const std::string& outdir, const ImportSettings& settings) {
  unsigned workers = std::min<unsigned>({Cores(), MaxWorkers, static_cast<unsigned>(files.size())});
  std::string reason;
  if (!StartImageLibrary("pitool", static_cast<int>(Cores() / std::max(1u, workers)), reason))
    return Refuse("libvips", reason);
  PrepareLoaders(files);
  return ConvertEach(
      files, outdir, ".pi",
      [&](const std::string& in, const std::string& out) { return ImportPicture(in, out, settings); }, workers);
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The pictures of the folder that import would turn into new Pi pictures:
// not Pi pictures, not hidden, no "NAME.pi" yet, one per name, readable by
// libvips. Sorted by name.
std::vector<std::string> PicturesToImport(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::vector<std::string> piStems, taken, result;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::error_code error;
    if (!entry.is_regular_file(error)) continue;
    const std::filesystem::path& path = entry.path();
    if (Lower(path.extension().string()) == ".pi") {
      piStems.push_back(path.stem().string());
    } else if (!path.filename().string().starts_with(".")) {
      files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& path : files) {
    std::string stem = path.stem().string();
    if (std::find(piStems.begin(), piStems.end(), stem) != piStems.end()) continue;
    if (!ImageLibraryReads(path.string())) continue;
    if (std::find(taken.begin(), taken.end(), stem) != taken.end()) {
      WriteMessageLine("pitool: " + path.string() + ": left out, another picture of that name gives " + stem + ".pi");
      continue;
    }
    taken.push_back(stem);
    result.push_back(path.string());
  }
  return result;
}

}  // namespace

int PitoolImportFolder(const std::string& folder) {
  std::string reason;
  if (!StartImageLibrary("pitool", static_cast<int>(Cores()), reason)) return Refuse("libvips", reason);
  std::vector<std::string> pictures;
  try {
    pictures = PicturesToImport(folder);
  } catch (const std::filesystem::filesystem_error& failure) {
    return Refuse(folder, failure.code().message());
  }
  if (pictures.empty()) return ExitOk;
  int result = ImportEach(pictures, folder, ImportSettings{});
  std::cout << folder << ": " << pictures.size()
            << (result == ExitOk ? " pictures imported\n" : " pictures to import, not all imported\n");
  return result;
}

int PitoolImportCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments, files;
  std::string outdir, problem;
  if (!TakeOutdir(args, outdir, problem)) return UsageError(problem);
  ImportSettings settings;
  if (problem = ParseImportArguments(args, settings, files); !problem.empty()) return UsageError(problem);
  if (!outdir.empty()) {
    if (files.empty()) return UsageError("import --outdir DIR takes one or more pictures");
    return ImportEach(files, outdir, settings);
  }
  if (files.size() != 2) return UsageError("import takes IMAGE OUT.pi (or IMAGE... --outdir DIR)");
  std::string reason;
  if (!StartImageLibrary("pitool", static_cast<int>(Cores()), reason)) return Refuse("libvips", reason);
  PrepareLoaders({files[0]});
  return ImportPicture(files[0], files[1], settings);
}
