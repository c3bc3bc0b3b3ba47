/*
 * Runs the built pitool as a child process for the tests, and writes and reads the PNG files they
 * feed it and compare. SetUp makes a new temporary folder, the runs work there, and TearDown
 * removes it. RunShell goes through a shell while RunOnTerminal and RunMeasured fork and exec
 * pitool directly; RunShell and RunMeasured capture into two files that Finished reads and
 * deletes. Those files are named after Folder, so the runs of one test must follow one another.
 * For PNGs, the outer functions own the file and the libpng structs, and the helpers that do the
 * libpng work hold the setjmp, so one clean-up serves success and failure.
 */
#include "tools/pitool_fixture.h"

#include <fcntl.h>
#include <png.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <zlib.h>

namespace {

// Has to be absolute, as the runs change to another folder before they start it.
const std::string PitoolPath = std::string(PXAVU_BINARY_DIR) + "/pitool";

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Samples per pixel; a palette image takes the default, since each of its pixels is one index.
int Channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// Writes with libpng; rows are packed to the bit depth from one sample a byte.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, const PngImage& image,
               std::vector<png_color>& colours, std::vector<std::uint8_t>& packed) {
  // libpng reports an error by jumping back here, where setjmp then returns nonzero. The jump runs
  // no destructors, so colours and packed belong to the caller, which frees them in the ordinary
  // way.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, image.Width, image.Height, image.BitDepth, image.ColourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_write_info(png, info);
  // At depth 4, for example, the sample bytes 3 and 10 become the single byte 0x3A.
  if (image.BitDepth < 8) png_set_packing(png);
  std::size_t rowSamples = static_cast<std::size_t>(image.Width) * Channels(image.ColourType);
  std::size_t rowBytes = rowSamples * (image.BitDepth == 16 ? 2 : 1);
  for (std::uint32_t y = 0; y < image.Height; ++y) {
    if (image.BitDepth == 16) {
      // Each sample byte is doubled, 0xAB becoming 0xABAB, so 255 maps to 65535 and byte order
      // does not matter. ReadRows keeps only the high byte, which gives the same sample back.
      for (std::size_t i = 0; i < rowSamples; ++i)
        packed[2 * i] = packed[2 * i + 1] = image.Samples[y * rowSamples + i];
      png_write_row(png, packed.data());
    } else {
      png_write_row(png, const_cast<std::uint8_t*>(image.Samples.data() + y * rowBytes));
    }
  }
  png_write_end(png, nullptr);
  return true;
}

bool ReadRows(png_structp png, png_infop info, std::FILE* file, PngImage& image,
              std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  image.Width = png_get_image_width(png, info);
  image.Height = png_get_image_height(png, info);
  image.ColourType = png_get_color_type(png, info);
  // Taken before the transformations below, so this is the depth in the file even though Samples
  // then holds one byte per sample.
  image.BitDepth = png_get_bit_depth(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count)) {
    for (int i = 0; i < count; ++i)
      image.Palette.insert(image.Palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
  }
  // Unpacking does not scale: a 4-bit 10 stays 10 instead of becoming 170, so indices keep their
  // meaning.
  png_set_packing(png);
  png_set_strip_16(png);
  png_read_update_info(png, info);
  // Must follow png_read_update_info, after which the row size counts unpacked samples: ten 4-bit
  // indices take 5 bytes in the file but 10 here.
  std::size_t rowBytes = png_get_rowbytes(png, info);
  image.Samples.resize(rowBytes * image.Height);
  rows.resize(image.Height);
  for (std::uint32_t y = 0; y < image.Height; ++y) rows[y] = image.Samples.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

bool WriteStripes(png_structp png, png_infop info, std::FILE* file, std::uint32_t width, std::uint32_t height,
                  int channels, bool interlaced, bool cutShort) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // Runs of equal bytes, unfiltered: zlib's run-length coding keeps the file
  // small and the writing fast.
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, width, height, 8, channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * channels);
  // Dividing by channels turns the byte index into a pixel index, so the channels of a pixel are
  // equal. Stripes are 32 pixels wide: with 3 channels, byte 95 is in pixel 31 and gets 200, byte
  // 96 is in pixel 32 and gets 40.
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = i / channels / 32 % 2 ? 40 : 200;
  // Seven for Adam7. libpng wants every full row again in each pass and picks out the pixels it
  // needs.
  int passes = interlaced ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
    // Stopping after the first of seven Adam7 passes stores about one pixel in 64 and no IEND
    // chunk.
    if (cutShort) {
      png_write_flush(png);  // the rows so far leave as IDAT chunks
      return true;
    }
  }
  png_write_end(png, nullptr);
  return true;
}

// The run that ended with `status`, its standard output and error read
// from the files they went to, which are removed.
ToolRun Finished(int status, const std::string& out, const std::string& err) {
  ToolRun run;
  // A process ended by a signal has no exit code and is reported as -1.
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Stdout = ReadText(out);
  run.Stderr = ReadText(err);
  // The files lie beside Folder, where TearDown would not reach them.
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace

bool WriteStripedPng(const std::string& path, std::uint32_t width, std::uint32_t height, int channels,
                     bool interlaced, bool cutShort) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = WriteStripes(png, info, file, width, height, channels, interlaced, cutShort);
  png_destroy_write_struct(&png, &info);
  // fclose comes first so that the file is closed whatever ok says. It also flushes, so a write
  // that fails only then still makes the result false.
  return std::fclose(file) == 0 && ok;
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote ends the string, adds an escaped quote
  // and starts it again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string PitoolCommandLine(const std::vector<std::string>& args) {
  std::string command = ShellQuoted(PitoolPath);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  return command;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool WritePngImage(const std::string& path, const PngImage& image) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Room for the largest pixel, four channels of two bytes.
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(image.Width) * 8);
  std::vector<png_color> colours;
  for (std::size_t i = 0; i + 2 < image.Palette.size(); i += 3)
    colours.push_back(png_color{image.Palette[i], image.Palette[i + 1], image.Palette[i + 2]});
  bool ok = WriteRows(png, info, file, image, colours, packed);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

bool ReadPngImage(const std::string& path, PngImage& image) {
  // ReadRows appends to Palette, so whatever the caller's image held is cleared first.
  image = PngImage{};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  bool ok = ReadRows(png, info, file, image, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return ok;
}

PngImage IndexedImage(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& indices,
                      int entries, int bitDepth) {
  PngImage image{width, height, PNG_COLOR_TYPE_PALETTE, bitDepth, {}, indices};
  // The bytes wrap at 256, yet up to 256 entries stay distinct: 7 is odd, so green does not repeat
  // among them. Entry 16 is (1, 143, 112), with the red of entry 0 but not its green, 255.
  for (int i = 0; i < entries; ++i) {
    image.Palette.insert(image.Palette.end(),
                         {static_cast<std::uint8_t>(i * 16 + 1), static_cast<std::uint8_t>(255 - i * 7),
                          static_cast<std::uint8_t>(i * 3 + 0x40)});
  }
  return image;
}

PngImage PatternImage(int width, int height, const std::function<int(int, int)>& colour) {
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) indices.push_back(static_cast<std::uint8_t>(colour(x, y) & 15));
  }
  PngImage image = IndexedImage(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), indices, 16);
  image.Palette.clear();
  // 5 and 11 are odd, so multiplying by them modulo 16 only reorders the values and no two entries
  // share a component. Entry 3 is (240, 192, 31).
  for (int i = 0; i < 16; ++i) {
    image.Palette.insert(image.Palette.end(),
                         {static_cast<std::uint8_t>((i * 5 % 16) << 4), static_cast<std::uint8_t>((15 - i) << 4),
                          static_cast<std::uint8_t>((i * 11 % 16) << 4 | 0x0F)});
  }
  return image;
}

void PitoolTest::SetUp() {
  ASSERT_TRUE(std::filesystem::exists(PitoolPath)) << "build the pitool target first: " << PitoolPath;
  std::string pattern = std::filesystem::temp_directory_path() / "pxavu-pitool-XXXXXX";
  // mkdtemp fills in the X's in place, so Folder is set only once the folder exists; a failed
  // assertion returns before that.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  Folder = pattern;
}

void PitoolTest::TearDown() {
  std::error_code ignored;
  // GoogleTest calls TearDown even after SetUp has failed, when Folder may still be empty.
  if (!Folder.empty()) std::filesystem::remove_all(Folder, ignored);
}

ToolRun PitoolTest::RunShell(const std::string& commandLine, const std::string& folder) const {
  // The captured streams go beside Folder, so that they are never among
  // the files a test looks at.
  std::string out = Folder + ".stdout", err = Folder + ".stderr";
  // The redirections bind to the last command in commandLine, so a caller with several must wrap
  // them in one, such as sh -c, to capture them all.
  std::string command = "cd " + ShellQuoted(folder.empty() ? Folder : folder) + " && " + commandLine + " >" +
                        ShellQuoted(out) + " 2>" + ShellQuoted(err);
  return Finished(std::system(command.c_str()), out, err);
}

ToolRun PitoolTest::RunOnTerminal(const std::vector<std::string>& args) const {
  std::vector<std::string> words = {PitoolPath};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into words, which must stay unchanged until execv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ToolRun run;
  int terminal = -1;
  pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) return run;
  if (child == 0) {
    int nothing = open("/dev/null", O_WRONLY);
    // _exit keeps the child from running the test program's exit handlers or flushing its copied
    // buffers. 126 means that this set-up failed, 127 that pitool could not be started.
    if (chdir(Folder.c_str()) != 0 || nothing < 0 || dup2(nothing, STDOUT_FILENO) < 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  char buffer[4096];
  // Reading must come before waitpid, or a child with much to say would block on a full terminal
  // while this process waits for it. Linux reports the closed far end as an error, not as end of
  // file; either ends the loop. By the terminal's default, each newline arrives as \r\n.
  for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) run.Stderr.append(buffer, got);
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

ToolRun PitoolTest::RunMeasured(const std::vector<std::string>& args, long& peakKiB) const {
  std::vector<std::string> words = {PitoolPath};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string out = Folder + ".stdout", err = Folder + ".stderr";
  pid_t child = fork();
  // Here peakKiB keeps the caller's value, and the exit code stays -1.
  if (child < 0) return ToolRun{};
  if (child == 0) {
    int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(Folder.c_str()) != 0 || outFd < 0 || errFd < 0 || dup2(outFd, STDOUT_FILENO) < 0 ||
        dup2(errFd, STDERR_FILENO) < 0)
      _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage = {};
  // wait4 gives the usage of this one child, where getrusage would give the maximum over the
  // children waited for so far.
  wait4(child, &status, 0, &usage);
  peakKiB = usage.ru_maxrss;
  return Finished(status, out, err);
}

// A missing file gives no bytes, just like an empty one; FileExists tells them apart.
std::vector<std::uint8_t> PitoolTest::FileBytes(const std::string& path) const {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Leaves both NAME.png and NAME.pi in Folder, where a listing will show them. ASSERT macros need a
// void function, so a failure here is recorded by EXPECT and the path is returned all the same.
std::string PitoolTest::MakePi(const std::string& name, const PngImage& picture, const std::vector<std::string>& options) {
  std::string png = PathOf(name + ".png"), pi = PathOf(name + ".pi");
  EXPECT_TRUE(WritePngImage(png, picture));
  std::vector<std::string> args{"encode", png, pi};
  args.insert(args.end(), options.begin(), options.end());
  ToolRun run = Run(args);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  return pi;
}

// piPath should be a full path, as MakePi returns: pitool resolves it in Folder, but ReadPngImage
// does so in the test's own working directory.
PngImage PitoolTest::DecodedPng(const std::string& piPath) {
  std::string png = piPath + ".decoded.png";
  ToolRun run = Run({"decode", piPath, png});
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  PngImage decoded;
  EXPECT_TRUE(ReadPngImage(png, decoded));
  return decoded;
}

bool PitoolTest::FileExists(const std::string& path) const { return std::filesystem::exists(path); }

void PitoolTest::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
