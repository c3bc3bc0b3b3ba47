// pitool import: any picture that libvips reads with a loader it trusts
// becomes a Pi picture of at most 16 colours the machine shows. Which
// loaders are there and which files are refused unopened is
// pitool_import_library.cpp; reading, resizing and flattening are libvips's
// work (pitool_import_vips.cpp), choosing the colours and dithering
// libimagequant's (pitool_import_quantise.cpp); what a picture takes in
// memory and how many are read at once is pitool_import_memory.cpp, the
// names of the pictures written pitool_import_names.cpp; the options are
// read in pitool_import_options.cpp, the command and the encoding are in
// pitool_import.cpp.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "pitool_session.h"

enum class ImportSizing { Fit, Fill, Keep };

struct ImportSettings {
  ImportSizing Sizing = ImportSizing::Fit;
  int Width = 640, Height = 400;  // the picture written, for Fit and Fill
  bool Aspect = false;            // resample for the 4:3 display of the 640x400 screen
  int Colours = 16;
  double Dither = 1.0;
  std::uint8_t Background[3] = {0, 0, 0};  // what transparent parts become
  std::string Title;  // Shift-JIS, at most a list title; empty: from the file's name
  std::uint64_t MaxMemory = DefaultMaxMemory;  // what the pictures read at once may take
};

// The options and files of the command line; an empty string when all are
// understood, else the usage message.
std::string ParseImportArguments(const std::vector<std::string>& args, ImportSettings& settings,
                                 std::vector<std::string>& files);
// The picture's comment: its title, or the file's name without its
// extension in Shift-JIS ("?" for a character that has no Shift-JIS form),
// cut on a character boundary to what a list title holds.
std::string ImportTitle(const std::string& path, const ImportSettings& settings);
// The comment of a picture written under a short name: the whole of the
// file's name without its extension (control bytes as blanks), by which a
// later import knows the picture it stands for.
std::string LongNameTitle(const std::string& path);

// One picture to import: the source, the Pi picture it becomes and that
// picture's comment.
struct ImportJob {
  std::string Source, Output, Comment;
};
// A source import leaves out, and why.
struct LeftOutSource {
  std::string Source, Reason;
};
struct ImportPlan {
  std::vector<ImportJob> Jobs;
  std::vector<LeftOutSource> LeftOut;
};
// The Pi pictures the sources become in the folder outdir (see
// pitool_import_names.cpp): their own names where a list line can hold
// them, else short names; a second source of the same name is left out.
// With skipWritten, a source whose picture the folder already has is left
// out too (without a word: it is there).
ImportPlan PlanImports(const std::vector<std::string>& sources, const std::string& outdir,
                       const ImportSettings& settings, bool skipWritten);

// What import learns of a source from its header, before decoding it.
struct SourceHeader {
  int Width = 0, Height = 0;  // once upright
  int Bands = 0, BytesPerBand = 0;
  std::string Loader;         // libvips's loader, by its nickname ("pngload")
  bool Interlaced = false;    // an interlaced PNG or a progressive JPEG
  bool Subsampled = false;    // a JPEG whose colour planes have fewer samples
};

// Where the source goes on the picture written: resampled to
// Width x Height, then cropped (Fill).
struct Placement {
  int Width = 0, Height = 0;
  int CropLeft = 0, CropTop = 0;
};

// The source resampled to its place on the picture written: RGBA pixels
// rounded for quantising (see ReadScaledPicture).
struct ScaledPicture {
  int Width = 0, Height = 0;               // of Rgba
  int CanvasWidth = 0, CanvasHeight = 0;   // of the picture written
  int Left = 0, Top = 0;                   // where Rgba lies on it
  std::vector<std::uint8_t> Rgba;
};

// The picture written: one colour index per pixel and the Pi palette bytes.
struct IndexedPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Indices;
  std::uint8_t Palette[48] = {};
};

// Starts libvips once per run, with `threads` threads for each picture;
// its untrusted loaders are blocked.
bool StartImageLibrary(const char* program, int threads, std::string& reason);
// Makes sure libvips can try every one of these files: loads its optional
// modules when one of them needs more than its own loaders, and blocks
// those of their loaders libvips does not trust. Before any worker starts,
// since loading them registers new types.
void PrepareLoaders(const std::vector<std::string>& paths);
// True when libvips, all its modules loaded, has a loader that takes the
// file, trusted or not.
bool ImageLibraryReads(const std::string& path);
// Why import leaves the file unopened: "a PostScript document", "a PCX
// picture, which only ImageMagick reads", ..., or "" when the loader
// that takes it is trusted (or none does).
std::string UntrustedFormat(const std::string& path);
// libvips's message, its lines joined, for a one-line refusal.
std::string OneLineMessage(std::string text);

// Refuses what import does not open, then reads the header; false with a
// reason.
bool ReadSourceHeader(const std::string& path, SourceHeader& header, std::string& reason);
// Where the source goes and the size of the picture written; false with a
// reason when --keep cannot keep its size.
bool PlacePicture(const SourceHeader& header, const ImportSettings& settings, Placement& place,
                  ScaledPicture& picture, std::string& reason);
// Reads, orients, resamples and flattens the picture into the place
// PlacePicture chose; false with a reason.
bool ReadScaledPicture(const std::string& path, const SourceHeader& header, const Placement& place,
                       const ImportSettings& settings, ScaledPicture& picture, std::string& reason);

// The bytes reading, resampling and quantising the picture take at most,
// as far as its header tells: a source that its loader decodes whole
// (interlaced PNG, progressive JPEG, GIF, WebP, HEIF) counts whole, one that
// it streams counts the lines libvips holds at once; then the pixels of the
// picture written.
std::uint64_t MemoryNeeded(const SourceHeader& header, const Placement& place, const ScaledPicture& picture);
// What the pictures read at once may take in all, the process's own share
// included; every picture waits for its share.
struct MemoryBudget {
  explicit MemoryBudget(std::uint64_t total) : Total(total) {}
  const std::uint64_t Total;
  std::uint64_t Taken = 0;
  std::mutex Lock;
  std::condition_variable Freed;
};
// Waits until `bytes` fit beside what the pictures being read take and
// takes them; false at once, with the reason, when they never would.
bool TakeMemory(MemoryBudget& budget, std::uint64_t bytes, const SourceHeader& header, std::string& reason);
void GiveMemoryBack(MemoryBudget& budget, std::uint64_t bytes);
// Chooses at most settings.Colours machine colours, darkest first, and maps
// the pixels to them; the rest of the canvas takes colour 0.
bool QuantisePicture(const ScaledPicture& scaled, const ImportSettings& settings, IndexedPicture& picture,
                     std::string& reason);
