// What importing a picture takes in memory, from its header, and the budget
// that the pictures read at once share.
//
// The figures are what libvips 8.14 and libimagequant were measured to take
// (peak resident memory of one import): an interlaced PNG decodes whole,
// width x height x bands x bytes per band; a progressive JPEG keeps every
// DCT coefficient, two bytes a sample; a PNG or baseline JPEG that streams
// holds about its last 1500 to 2500 lines however many threads read it;
// the picture written takes about ten bytes a pixel (its RGBA pixels, their
// rounded copy, libimagequant's colour indices and the picture's own).
#include <algorithm>
#include <cmath>

#include "pitool_import.h"

namespace {

constexpr std::uint64_t ProcessShare = std::uint64_t{64} << 20;  // pitool, libvips and their threads
constexpr std::uint64_t StreamedLines = 4096;   // the lines a streaming loader holds at most, with room
constexpr std::uint64_t BytesPerPixelPlaced = 9;  // RGBA, its rounded copy, libimagequant's indices
constexpr double ShrinkShare = 1.1;              // a whole picture and the lines shrunk from it
constexpr std::uint64_t CoefficientBytes = 2;   // a progressive JPEG's DCT coefficients
constexpr int JpegMaxShrink = 8;                // libjpeg decodes at 1/2, 1/4 or 1/8 on load

std::uint64_t Pixels(std::uint64_t width, std::uint64_t height) { return width * height; }

// The shrink-on-load a JPEG gets when reduced to width x height: the
// largest of 1, 2, 4 and 8 that leaves it at least that size.
int JpegShrink(const SourceHeader& header, const Placement& place) {
  int shrink = 1;
  while (shrink < JpegMaxShrink && header.Width / (shrink * 2) >= place.Width &&
         header.Height / (shrink * 2) >= place.Height)
    shrink *= 2;
  return shrink;
}

// A loader that streams its lines: those libvips holds at once, and as
// much again for the lines shrunk from them.
std::uint64_t Streamed(std::uint64_t width, std::uint64_t height, std::uint64_t sampleBytes) {
  return width * sampleBytes * std::min(height, StreamedLines) * 3 / 2;
}

// A loader that decodes the whole picture first.
std::uint64_t Whole(std::uint64_t width, std::uint64_t height, std::uint64_t sampleBytes) {
  return static_cast<std::uint64_t>(std::ceil(Pixels(width, height) * sampleBytes * ShrinkShare));
}

// The bytes the loader takes to give the picture's pixels.
std::uint64_t DecodingBytes(const SourceHeader& header, const Placement& place) {
  std::uint64_t width = header.Width, height = header.Height;
  std::uint64_t sampleBytes = static_cast<std::uint64_t>(header.Bands) * header.BytesPerBand;
  const std::string& loader = header.Loader;
  if (loader.starts_with("jpegload")) {
    int shrink = JpegShrink(header, place);
    std::uint64_t shrunk = Streamed(width / shrink, height / shrink, sampleBytes);
    if (!header.Interlaced) return shrunk;
    // Colour planes of a subsampled JPEG have at most half the samples.
    double samples = header.Subsampled ? 1 + 0.5 * (header.Bands - 1) : header.Bands;
    return static_cast<std::uint64_t>(std::ceil(Pixels(width, height) * samples)) * CoefficientBytes + shrunk;
  }
  if ((loader.starts_with("pngload") || loader.starts_with("tiffload")) && !header.Interlaced)
    return Streamed(width, height, sampleBytes);
  if (loader.starts_with("svgload")) return 0;  // drawn at the size written
  if (loader.starts_with("gifload")) sampleBytes = 4 * 2;  // the frame and the one it replaces, RGBA
  if (!loader.starts_with("pngload")) sampleBytes = std::max<std::uint64_t>(sampleBytes, 4);  // WebP, HEIF, ...
  return Whole(width, height, sampleBytes);
}

bool Enlarges(const SourceHeader& header, const Placement& place) {
  return place.Width > header.Width || place.Height > header.Height;
}

}  // namespace

std::uint64_t MemoryNeeded(const SourceHeader& header, const Placement& place, const ScaledPicture& picture) {
  std::uint64_t decoding = DecodingBytes(header, place);
  // Enlarging reads the whole source, and flattens a copy of it.
  if (Enlarges(header, place))
    decoding = std::max(decoding, Pixels(header.Width, header.Height) * (header.Bands * header.BytesPerBand + 3));
  return decoding + Pixels(picture.Width, picture.Height) * BytesPerPixelPlaced +
         Pixels(picture.CanvasWidth, picture.CanvasHeight);
}

bool TakeMemory(MemoryBudget& budget, std::uint64_t bytes, const SourceHeader& header, std::string& reason) {
  std::uint64_t room = budget.Total > ProcessShare ? budget.Total - ProcessShare : 0;
  if (bytes > room) {
    reason = "reading it would take about " + MemoryText(bytes + ProcessShare) + " (" +
             std::to_string(header.Width) + "x" + std::to_string(header.Height) +
             (header.Interlaced ? ", decoded whole" : "") + "), more than the " + MemoryText(budget.Total) +
             " import may use (--max-memory): not decoded";
    return false;
  }
  std::unique_lock lock(budget.Lock);
  budget.Freed.wait(lock, [&] { return budget.Taken + bytes <= room; });
  budget.Taken += bytes;
  return true;
}

void GiveMemoryBack(MemoryBudget& budget, std::uint64_t bytes) {
  {
    std::lock_guard lock(budget.Lock);
    budget.Taken -= bytes;
  }
  budget.Freed.notify_all();
}
