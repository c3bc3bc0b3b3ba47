// pitool import: any picture that libvips reads becomes a Pi picture of at
// most 16 colours the machine shows. Reading, resizing and flattening are
// libvips's work (pitool_import_vips.cpp), choosing the colours and
// dithering libimagequant's (pitool_import_quantise.cpp); the options are
// read in pitool_import_options.cpp, the command and the encoding are in
// pitool_import.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ImportSizing { Fit, Fill, Keep };

struct ImportSettings {
  ImportSizing Sizing = ImportSizing::Fit;
  int Width = 640, Height = 400;  // the picture written, for Fit and Fill
  bool Aspect = false;            // resample for the 4:3 display of the 640x400 screen
  int Colours = 16;
  double Dither = 1.0;
  std::uint8_t Background[3] = {0, 0, 0};  // what transparent parts become
  std::string Title;  // Shift-JIS, at most a list title; empty: from the file's name
};

// The options and files of the command line; an empty string when all are
// understood, else the usage message.
std::string ParseImportArguments(const std::vector<std::string>& args, ImportSettings& settings,
                                 std::vector<std::string>& files);
// The picture's comment: its title, or the file's name without its
// extension in Shift-JIS ("?" for a character that has no Shift-JIS form),
// cut on a character boundary to what a list title holds.
std::string ImportTitle(const std::string& path, const ImportSettings& settings);

// The source resampled to its place on the picture written: RGBA pixels
// whose components are scaled for quantising (see ReadScaledPicture).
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

// The machine shows palette level L (0..15) as the byte L x 16, while
// libimagequant's 4-bit colours are L x 17: components are scaled by 17/16
// before quantising, so that its choice of levels is the best for what the
// screen shows.
inline constexpr double LevelScale = 17.0 / 16.0;

// Starts libvips once per run, with `threads` threads for each picture.
bool StartImageLibrary(const char* program, int threads, std::string& reason);
// Makes sure libvips can try every one of these files: loads its optional
// modules when one of them needs more than its own loaders. Before any
// worker starts, since loading them registers new types.
void PrepareLoaders(const std::vector<std::string>& paths);
// True when libvips, all its modules loaded, has a loader that takes the file.
bool ImageLibraryReads(const std::string& path);
// libvips's message, its lines joined, for a one-line refusal.
std::string OneLineMessage(std::string text);
// Reads, orients, resamples and flattens the picture; false with a reason.
bool ReadScaledPicture(const std::string& path, const ImportSettings& settings, ScaledPicture& picture,
                       std::string& reason);
// Chooses at most settings.Colours machine colours, darkest first, and maps
// the pixels to them; the rest of the canvas takes colour 0.
bool QuantisePicture(const ScaledPicture& scaled, const ImportSettings& settings, IndexedPicture& picture,
                     std::string& reason);
