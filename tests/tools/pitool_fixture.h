// What the pitool tests share: the built pitool run as a process in a
// temporary folder, and PNG files written and read back with libpng.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A PNG as the tests see it: its colour type and depth, its palette entries
// (red, green, blue each) and its samples, one byte each after unpacking.
struct PngImage {
  std::uint32_t Width = 0, Height = 0;
  int ColourType = 0, BitDepth = 8;
  std::vector<std::uint8_t> Palette;  // 3 bytes per entry
  std::vector<std::uint8_t> Samples;  // indices, or the channels of each pixel
};

bool WritePngImage(const std::string& path, const PngImage& image);
bool ReadPngImage(const std::string& path, PngImage& image);

// A large PNG made quickly and small on disk: every row the same grey
// stripes, in 1 or 3 channels, Adam7-interlaced or not. Cut short, the
// file stops after the first pass (its header whole, its pixels not).
bool WriteStripedPng(const std::string& path, std::uint32_t width, std::uint32_t height, int channels,
                     bool interlaced, bool cutShort = false);

// An indexed PNG of the given indices with `entries` palette entries.
PngImage IndexedImage(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& indices,
                      int entries, int bitDepth = 8);
// An indexed picture whose index at (x, y) is colour(x, y), 0..15, with a
// palette of sixteen distinct entries.
PngImage PatternImage(int width, int height, const std::function<int(int, int)>& colour);

struct ToolRun {
  int ExitCode = -1;
  std::string Stdout, Stderr;
};

// The text quoted for the shell, and the shell words that run the built
// pitool with the arguments.
std::string ShellQuoted(const std::string& text);
std::string PitoolCommandLine(const std::vector<std::string>& args);
// The names in a folder (not "." and ".."), sorted.
std::vector<std::string> FolderNames(const std::string& folder);

class PitoolTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;
  std::string PathOf(const std::string& name) const { return Folder + "/" + name; }
  // Runs pitool with the arguments (each quoted for the shell) in Folder.
  ToolRun Run(const std::vector<std::string>& args) const { return RunShell(PitoolCommandLine(args)); }
  // Runs a shell command line in the folder (Folder when empty).
  ToolRun RunShell(const std::string& commandLine, const std::string& folder = "") const;
  // Runs pitool with standard error on a terminal (standard output to
  // nothing); Stderr holds what the terminal received.
  ToolRun RunOnTerminal(const std::vector<std::string>& args) const;
  // Runs pitool in Folder as a child of this process; peakKiB gets the
  // largest resident memory it had (its children's included).
  ToolRun RunMeasured(const std::vector<std::string>& args, long& peakKiB) const;
  std::vector<std::uint8_t> FileBytes(const std::string& path) const;
  // A Pi file NAME.pi made by pitool encode (with the options) from an
  // indexed PNG of the picture.
  std::string MakePi(const std::string& name, const PngImage& picture, const std::vector<std::string>& options = {});
  // The indexed PNG that pitool decode writes for the Pi file.
  PngImage DecodedPng(const std::string& piPath);
  bool FileExists(const std::string& path) const;
  void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const;
  std::string Folder;
};
