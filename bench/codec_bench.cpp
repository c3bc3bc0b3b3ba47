// The Pi codec beside libpng on the same pixels: decoding and encoding in
// megapixels per second, on a fixed set of generated pictures. Pi files go
// through the DOS layer to a file in a RAM-backed folder when there is one;
// PNGs (4-bit palette, libpng's defaults) stay in memory. The floor/
// entries time parts of decoding alone, which every decoder must do: the
// codes read without a pixel written, and the chain of colour look-ups.
//
//   pxavu_bench [--benchmark_filter=...]
//   pxavu_bench --write-pictures=DIR   writes the Pi files into DIR and stops
//                                      (the browser build's decoder is timed on them)
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "codec_floor.h"
#include "host/tool/tool_host.h"
#include "pi/pi_decoder.h"
#include "pi/pi_encoder.h"

namespace {

// A paragraph is 16 bytes, so this maps 640,000 bytes. StartToolMachine and both codec calls are
// given the same figure, so the codec is never told of more memory than was asked for.
constexpr unsigned WorkParagraphs = 40000;

// Filled in stages: MakePictures draws Pixels, packs them and sets PiPath, then main writes the Pi
// file and the PNG. The benchmarks hold pointers to these pictures and need all of it in place.
struct BenchPicture {
  std::string Name;
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;  // colours 0..15
  std::vector<std::uint8_t> Packed;  // two pixels a byte, as a 4-bit PNG row holds them
  std::vector<std::uint8_t> Png;     // the PNG libpng wrote
  std::string PiPath;                // host path of the Pi file PiEncode wrote
};

// Flat shapes on a flat ground: what menu pages and drawn art look like.
void DrawFlatArt(BenchPicture& p, unsigned seed) {
  // The standard fixes the sequence mt19937 gives for a seed, so every run draws and times the
  // same shapes.
  std::mt19937 random(seed);
  std::fill(p.Pixels.begin(), p.Pixels.end(), 1);
  for (int shape = 0; shape < 60; ++shape) {
    int cx = static_cast<int>(random() % p.Width), cy = static_cast<int>(random() % p.Height);
    // Radii run from 10 to 99 across and 10 to 69 down, so the divisions below never meet a zero.
    int rx = 10 + static_cast<int>(random() % 90), ry = 10 + static_cast<int>(random() % 60);
    auto colour = static_cast<std::uint8_t>(random() % 16);
    bool ellipse = random() % 2;
    // The loops are clipped to the picture, because a centre near an edge puts part of its shape
    // outside.
    for (int y = std::max(0, cy - ry); y < std::min(p.Height, cy + ry); ++y) {
      for (int x = std::max(0, cx - rx); x < std::min(p.Width, cx + rx); ++x) {
        double dx = double(x - cx) / rx, dy = double(y - cy) / ry;
        if (!ellipse || dx * dx + dy * dy <= 1) p.Pixels[static_cast<std::size_t>(y) * p.Width + x] = colour;
      }
    }
  }
}

void DrawDitheredGradient(BenchPicture& p, unsigned) {
  static constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < p.Height; ++y) {
    for (int x = 0; x < p.Width; ++x) {
      // The level is the shade in sixteenths of a colour step, and the Bayer threshold decides
      // whether it rounds up. In a 640x400 picture, x = 320 and y = 200 give 720 * 240 / 1440 =
      // 120: threshold 0 makes colour 7, while the next pixel, with threshold 8, makes 128 / 16 =
      // 8.
      int level = (x + 2 * y) * 15 * 16 / (p.Width + 2 * p.Height);
      p.Pixels[static_cast<std::size_t>(y) * p.Width + x] =
          static_cast<std::uint8_t>(std::min(15, (level + Bayer[y % 4][x % 4]) / 16));
    }
  }
}

void DrawNoise(BenchPicture& p, unsigned seed) {
  std::mt19937 random(seed);
  for (std::uint8_t& pixel : p.Pixels) pixel = static_cast<std::uint8_t>(random() % 16);
}

// Flat art with a dithered band: a large picture as an item of a collection.
void DrawLargeArt(BenchPicture& p, unsigned seed) {
  DrawFlatArt(p, seed);
  // The band is a picture of its own, a third as high, so the gradient runs through its whole
  // range inside it. At 1120x750 it has 250 rows and is copied to offset 280,000, the start of row
  // 250. That offset is a row start because the height divides by three.
  BenchPicture band{"",
                    p.Width,
                    p.Height / 3,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(p.Width) * (p.Height / 3)),
                    {},
                    {},
                    {}};
  DrawDitheredGradient(band, seed);
  std::copy(band.Pixels.begin(), band.Pixels.end(),
            p.Pixels.begin() + static_cast<std::ptrdiff_t>(p.Width) * p.Height / 3);
}

// Sixteen RGB triples shared by both encoders. main fills them before the first picture is
// encoded.
std::uint8_t BenchPalette[48];

// PNG bytes in memory for libpng's read and write callbacks.
struct PngMemory {
  // Borrowed from the caller, which must keep the vector alive while libpng runs. Read is the
  // offset of the next byte to hand out, and writing leaves it alone.
  std::vector<std::uint8_t>* Bytes;
  std::size_t Read = 0;
};

void PngWriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* memory = static_cast<PngMemory*>(png_get_io_ptr(png));
  memory->Bytes->insert(memory->Bytes->end(), data, data + length);
}

void PngReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* memory = static_cast<PngMemory*>(png_get_io_ptr(png));
  // png_error does not return: it jumps back to the setjmp in DecodePng, so the copy below never
  // runs on a short buffer.
  if (memory->Read + length > memory->Bytes->size()) png_error(png, "read past the end");
  std::memcpy(data, memory->Bytes->data() + memory->Read, length);
  memory->Read += length;
}

// Does the libpng calls that can fail, apart from PngEncode, which owns the structs. An error
// jumps back to the setjmp here and becomes a plain false, so the caller destroys the structs on
// both paths.
bool EncodePng(const BenchPicture& p, png_structp png, png_infop info, PngMemory& memory,
               png_color* colours) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &memory, PngWriteToMemory, nullptr);
  png_set_IHDR(png, info, p.Width, p.Height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  // Two pixels share a byte, rounded up: a row of 640 pixels takes 320 bytes.
  std::size_t rowBytes = (p.Width + 1) / 2;
  for (int y = 0; y < p.Height; ++y)
    png_write_row(png, const_cast<png_bytep>(p.Packed.data() + y * rowBytes));
  png_write_end(png, nullptr);
  return true;
}

bool PngEncode(const BenchPicture& p, std::vector<std::uint8_t>& out) {
  // Clearing keeps the vector's capacity, so repeated encodings into the same vector need not grow
  // it again.
  out.clear();
  PngMemory memory{&out};
  png_color colours[16];
  for (int i = 0; i < 16; ++i)
    colours[i] = png_color{BenchPalette[3 * i], BenchPalette[3 * i + 1], BenchPalette[3 * i + 2]};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = EncodePng(p, png, info, memory, colours);
  png_destroy_write_struct(&png, &info);
  return ok;
}

// The reading counterpart of EncodePng, with the same split of duties. No transformation is asked
// of libpng, so rows receives the 4-bit pixels still packed, two to a byte.
bool DecodePng(std::vector<std::uint8_t>& rows, png_structp png, png_infop info, PngMemory& memory) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &memory, PngReadFromMemory);
  png_read_info(png, info);
  std::size_t rowBytes = png_get_rowbytes(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  rows.resize(rowBytes * height);
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, rows.data() + y * rowBytes, nullptr);
  png_read_end(png, nullptr);
  return true;
}

bool PngDecode(std::vector<std::uint8_t>& png, std::vector<std::uint8_t>& rows) {
  // A fresh PngMemory starts at offset 0, so the same bytes can be decoded again on each call.
  PngMemory memory{&png};
  png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(reader);
  bool ok = DecodePng(rows, reader, info, memory);
  png_destroy_read_struct(&reader, &info, nullptr);
  return ok;
}

// Hands the encoder one line, one byte a pixel. The context is the BenchPicture that PiEncodeFile
// put in the source.
void ReadBenchLine(std::uint16_t line, std::uint8_t* colours, void* context) {
  const auto& p = *static_cast<const BenchPicture*>(context);
  std::memcpy(colours, p.Pixels.data() + static_cast<std::size_t>(line) * p.Width, p.Width);
}

// Writes the picture to its PiPath and returns the codec's result, where the callers take 0 as
// success. The const_cast only gets the pointer through the untyped context: ReadBenchLine casts
// it back to const.
std::int16_t PiEncodeFile(const BenchPicture& p) {
  PiLineSource source{ReadBenchLine, const_cast<BenchPicture*>(&p)};
  return PiEncode(DosPathOf(p.PiPath), 0x0100, WorkParagraphs, 0, 0, static_cast<std::uint16_t>(p.Width),
                  static_cast<std::uint16_t>(p.Height), 0, BenchPalette, "", source);
}

// The decoder's output: the four lines copied out, as a consumer would.
struct LineSink {
  std::vector<std::uint8_t>* Pixels;
  std::size_t Next = 0;
};

bool TakeBenchGroup(CodecWorkArea& area, void* context) {
  auto& sink = *static_cast<LineSink*>(context);
  // The last group can be short: 750 lines make 187 groups of four and one of two, which copies 2
  // * 1120 = 2240 bytes. Copying four there would run past the end of the sink's vector.
  int lines = area.LinesLeft < 4 ? area.LinesLeft : 4;
  std::size_t bytes = static_cast<std::size_t>(lines) * area.Width;
  std::memcpy(sink.Pixels->data() + sink.Next, area.PixelBuffer + area.AreaStart, bytes);
  sink.Next += bytes;
  // The callback itself counts the lines down, and answers true once none are left.
  area.LinesLeft = static_cast<std::uint16_t>(area.LinesLeft - lines);
  return area.LinesLeft == 0;
}

// The counter holds the megapixels of one iteration, which the library multiplies by the
// iterations and divides by the time. A 640x400 picture is 0.256 megapixels, so 1 ms an iteration
// shows as 256 MP/s.
void SetRate(benchmark::State& state, const BenchPicture& p) {
  state.counters["MP/s"] =
      benchmark::Counter(double(p.Width) * p.Height / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void PiDecodeBench(benchmark::State& state, const BenchPicture* p) {
  StartToolMachine(WorkParagraphs);  // other benchmarks of the run map their own memory
  std::vector<std::uint8_t> pixels(p->Pixels.size());
  std::string path = DosPathOf(p->PiPath);
  for (auto _ : state) {
    // A new sink for each iteration puts Next back to 0. The pixel vector is allocated once,
    // outside the timed loop, and overwritten.
    LineSink sink{&pixels};
    if (PiDecode(path, 0x0100, WorkParagraphs, 0, 0, 100, 0, PiOutput{TakeBenchGroup, &sink}) != 0) {
      state.SkipWithError("PiDecode failed");
      break;
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  SetRate(state, *p);
}

void PiEncodeBench(benchmark::State& state, const BenchPicture* p) {
  StartToolMachine(WorkParagraphs);
  for (auto _ : state) {
    // Each iteration writes the same picture over the file main prepared, so the benchmarks that
    // read PiPath still find it there.
    if (PiEncodeFile(*p) != 0) {
      state.SkipWithError("PiEncode failed");
      break;
    }
  }
  SetRate(state, *p);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(p->PiPath));
}

void PngDecodeBench(benchmark::State& state, BenchPicture* p) {
  // Kept across iterations, so only the first decoding has to allocate the rows.
  std::vector<std::uint8_t> rows;
  for (auto _ : state) {
    if (!PngDecode(p->Png, rows)) {
      state.SkipWithError("libpng decoding failed");
      break;
    }
    benchmark::DoNotOptimize(rows.data());
  }
  SetRate(state, *p);
}

void PngEncodeBench(benchmark::State& state, const BenchPicture* p) {
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    if (!PngEncode(*p, out)) {
      state.SkipWithError("libpng encoding failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  SetRate(state, *p);
  state.counters["bytes"] = static_cast<double>(out.size());
}

// Floors: the colour look-ups of the noise picture alone, and the codes of
// each picture's stream alone (see codec_floor.h).
void ColourChainBench(benchmark::State& state, const BenchPicture* p) {
  // The indices are worked out before the loop, because finding them means searching and
  // reordering the lists, which is not the work being timed.
  std::vector<std::uint8_t> indices = ColourListIndices(p->Pixels);
  std::vector<std::uint8_t> colours(indices.size());
  for (auto _ : state) benchmark::DoNotOptimize(FollowColourChain(indices, colours));
  SetRate(state, *p);
}

void CodeWalkBench(benchmark::State& state, const BenchPicture* p) {
  std::ifstream file(p->PiPath, std::ios::binary);
  // The file is read and its header parsed once, outside the timed loop. A refused header gives an
  // empty stream, for which WalkCodes returns 0 and the benchmark is skipped with an error.
  std::vector<std::uint8_t> stream = CodeStream({std::istreambuf_iterator<char>(file), {}});
  std::size_t codes = 0;
  for (auto _ : state) {
    codes = WalkCodes(stream, p->Pixels.size());
    if (codes == 0) {
      state.SkipWithError("no code stream");
      break;
    }
  }
  SetRate(state, *p);
  state.counters["codes"] = static_cast<double>(codes);
}

std::vector<BenchPicture> MakePictures(const std::string& folder) {
  struct PictureKind {
    const char* Name;
    int Width, Height;
    void (*Draw)(BenchPicture&, unsigned);
  };
  const PictureKind kinds[] = {{"flat_art_640x400", 640, 400, DrawFlatArt},
                        {"dithered_640x400", 640, 400, DrawDitheredGradient},
                        {"noise_640x400", 640, 400, DrawNoise},
                        {"art_1120x750", 1120, 750, DrawLargeArt}};
  std::vector<BenchPicture> pictures;
  for (const PictureKind& kind : kinds) {
    BenchPicture p{kind.Name,   kind.Width,
                   kind.Height, std::vector<std::uint8_t>(static_cast<std::size_t>(kind.Width) * kind.Height),
                   {},          {},
                   {}};
    kind.Draw(p, 7);
    // Pairs are taken straight through the picture, not row by row. This matches PNG rows only
    // because every width in the table is even; keep new widths even. The left pixel goes in the
    // high half: colours 3 and 10 make 0x3A.
    for (std::size_t i = 0; i < p.Pixels.size(); i += 2)
      p.Packed.push_back(static_cast<std::uint8_t>(p.Pixels[i] << 4 | p.Pixels[i + 1]));
    p.PiPath = folder + "/" + p.Name + ".pi";
    pictures.push_back(std::move(p));
  }
  return pictures;
}

std::string BenchFolder() {
  std::string base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
  // The process id keeps runs going on at the same time out of each other's folders.
  std::string folder = base + "/pxavu-bench-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  return folder;
}

// The folder of --write-pictures=DIR, or empty.
std::string PictureFolderOption(int argc, char** argv) {
  constexpr std::string_view Option = "--write-pictures=";
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument.starts_with(Option)) return std::string(argument.substr(Option.size()));
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 0; i < 48; ++i) BenchPalette[i] = static_cast<std::uint8_t>((i * 37) & 0xF0);
  StartToolMachine(WorkParagraphs);
  std::string kept = PictureFolderOption(argc, argv);
  if (!kept.empty()) std::filesystem::create_directories(kept);
  std::string folder = kept.empty() ? BenchFolder() : kept;
  // The benchmarks registered below keep pointers to these elements, so the vector must not grow
  // or shrink from here on.
  static std::vector<BenchPicture> pictures = MakePictures(folder);
  // Prepares what the decoding and floor benchmarks read, so it must come before any of them runs.
  for (BenchPicture& p : pictures) {
    if (PiEncodeFile(p) != 0 || !PngEncode(p, p.Png)) {
      std::fprintf(stderr, "could not prepare %s\n", p.Name.c_str());
      return 1;
    }
  }
  // Leaving here keeps the written pictures: the clean-up at the end only ever sees the temporary
  // folder.
  if (!kept.empty()) return 0;
  for (BenchPicture& p : pictures) {
    benchmark::RegisterBenchmark(("decode/pi/" + p.Name).c_str(), PiDecodeBench, &p);
    benchmark::RegisterBenchmark(("decode/libpng/" + p.Name).c_str(), PngDecodeBench, &p);
    benchmark::RegisterBenchmark(("encode/pi/" + p.Name).c_str(), PiEncodeBench, &p);
    benchmark::RegisterBenchmark(("encode/libpng/" + p.Name).c_str(), PngEncodeBench, &p);
  }
  for (const BenchPicture& p : pictures) {
    benchmark::RegisterBenchmark(("floor/codes/" + p.Name).c_str(), CodeWalkBench, &p);
    if (p.Name.starts_with("noise"))
      benchmark::RegisterBenchmark(("floor/colour_chain/" + p.Name).c_str(), ColourChainBench, &p);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // With an error code remove_all reports a failure there instead of throwing, so a failed
  // clean-up does not spoil a finished run.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
