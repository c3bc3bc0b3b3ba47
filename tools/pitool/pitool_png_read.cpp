// PNG pictures of up to 16 colours read into colour indices. Every libpng
// call sits in a function that sets its own jump buffer.
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "pi/pi_format.h"
#include "pitool_files.h"
#include "pitool_png.h"

namespace {

constexpr std::uint32_t MaxHeight = 65535;

// The state shared by the reading steps, and also libpng's error pointer, through which TakeError
// reaches it. It belongs to ReadPngPicture and so outlives a jump out of any step. An empty Reason
// means that no failure has been described yet.
struct PngReader {
  std::FILE* File = nullptr;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  std::string Reason;
  bool Indexed = false;
  std::uint32_t Width = 0, Height = 0, RowBytes = 0;
  std::vector<std::uint8_t> Pixels;  // indices, or red, green, blue
  std::vector<png_bytep> Rows;
};

// libpng's failure in the user's words: a file cut short says so.
void TakeError(png_structp png, png_const_charp message) {
  auto& reader = *static_cast<PngReader*>(png_get_error_ptr(png));
  if (std::feof(reader.File)) {
    reader.Reason = "the file ends before the PNG does";
  } else if (std::ferror(reader.File)) {
    reader.Reason = "cannot be read: " + ErrnoText(EIO);
  } else {
    reader.Reason = std::string("cannot read the PNG: ") + message;
  }
  // libpng does not allow an error handler to return. The jump lands in the function that last
  // called setjmp, so that function must still be running.
  std::longjmp(png_jmpbuf(png), 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The size the Pi format and the encoder can take, checked before any pixel
// is read.
bool SizeFits(PngReader& r) {
  // The first failing check gives the reason: width 7 is reported as odd, not as too small. The
  // limits in the messages are written out by hand and must follow the constants.
  std::string width = std::to_string(r.Width);
  if (r.Width % 2 != 0) {
    r.Reason = "its width " + width + " is odd; the encoder needs an even width";
  } else if (r.Width < PiMinWidth || r.Width > PiMaxWidth) {
    r.Reason = "its width " + width + " is outside 8..1280";
  } else if (r.Height > MaxHeight) {
    r.Reason = "its height " + std::to_string(r.Height) + " is above 65535";
  }
  return r.Reason.empty();
}

// Header, transforms to one byte per index (indexed) or 8-bit RGB (others),
// and the rows.
bool ReadPixels(PngReader& r) {
  // An error in any libpng call below comes back here as a second return from setjmp. Nothing is
  // freed at this point; ReadPngPicture does that for success and failure alike.
  if (setjmp(png_jmpbuf(r.Png))) return false;
  png_init_io(r.Png, r.File);
  // OpenPng has already read the 8 signature bytes, so libpng must not look for them again.
  png_set_sig_bytes(r.Png, 8);
  png_read_info(r.Png, r.Info);
  r.Width = png_get_image_width(r.Png, r.Info);
  r.Height = png_get_image_height(r.Png, r.Info);
  int type = png_get_color_type(r.Png, r.Info);
  r.Indexed = type == PNG_COLOR_TYPE_PALETTE;
  // Checked before the pixel buffer is allocated, so a header that claims a huge size costs no
  // memory here.
  if (!SizeFits(r)) return false;
  if (r.Indexed) {
    // Spreads indices of 1, 2 or 4 bits to one byte each, as TakeIndices expects.
    png_set_packing(r.Png);
  } else {
    // Together these turn grey, 16-bit and alpha pictures into three bytes per pixel, the layout
    // that NumberColours steps through.
    png_set_strip_16(r.Png);
    png_set_strip_alpha(r.Png);
    png_set_expand_gray_1_2_4_to_8(r.Png);
    png_set_gray_to_rgb(r.Png);
  }
  png_set_interlace_handling(r.Png);
  png_read_update_info(r.Png, r.Info);
  // Valid only after png_read_update_info, which applies the transforms: a row of 100 pixels is
  // 100 bytes when indexed and 300 as RGB.
  r.RowBytes = static_cast<std::uint32_t>(png_get_rowbytes(r.Png, r.Info));
  r.Pixels.resize(static_cast<std::size_t>(r.RowBytes) * r.Height);
  // The row pointers point into Pixels, which must not be resized until the image is read.
  r.Rows.resize(r.Height);
  for (std::uint32_t y = 0; y < r.Height; ++y)
    r.Rows[y] = r.Pixels.data() + static_cast<std::size_t>(y) * r.RowBytes;
  png_read_image(r.Png, r.Rows.data());
  png_read_end(r.Png, nullptr);
  return true;
}

bool ReadPalette(PngReader& r, std::uint8_t palette[48]) {
  if (setjmp(png_jmpbuf(r.Png))) return false;
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(r.Png, r.Info, &colours, &count) == 0) count = 0;
  // Entries that the PNG lacks keep the zeros set by ReadPngPicture: a palette of 4 entries fills
  // 12 bytes and leaves 36 at zero.
  for (int i = 0; i < count && i < 16; ++i) {
    palette[3 * i] = colours[i].red;
    palette[3 * i + 1] = colours[i].green;
    palette[3 * i + 2] = colours[i].blue;
  }
  return true;
}

// The number of palette entries the PNG has.
int PaletteEntries(PngReader& r) {
  if (setjmp(png_jmpbuf(r.Png))) return 0;
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(r.Png, r.Info, &colours, &count) == 0) count = 0;
  return count;
}

// Every index must name one of the PNG's palette entries and one that a Pi
// picture can keep.
bool TakeIndices(PngReader& r, PngPicture& picture) {
  int entries = PaletteEntries(r);
  std::uint8_t highest = 0;
  // The highest index alone decides for the whole picture. With 4 palette entries an index of 4 is
  // refused, while a palette of 256 entries passes as long as no pixel goes above 15.
  for (std::uint8_t index : r.Pixels) highest = index > highest ? index : highest;
  std::string used = "it uses palette entry " + std::to_string(highest);
  if (highest >= entries) {
    r.Reason = used + " but its palette has " + std::to_string(entries) + " entries";
    return false;
  }
  if (highest >= 16) {
    r.Reason = used + "; only entries 0..15 can be kept";
    return false;
  }
  picture.Indices = std::move(r.Pixels);
  return ReadPalette(r, picture.Palette);
}

// Indices in order of first appearance.
bool NumberColours(PngReader& r, PngPicture& picture) {
  std::uint32_t known[16];
  int count = 0, last = -1;
  std::uint32_t lastColour = 0;
  picture.Indices.resize(static_cast<std::size_t>(r.Width) * r.Height);
  for (std::size_t i = 0; i < picture.Indices.size(); ++i) {
    const std::uint8_t* rgb = r.Pixels.data() + 3 * i;
    std::uint32_t colour = static_cast<std::uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
    // A pixel like the one before it reuses last without a search. Red, red, blue, red become 0,
    // 0, 1, 0, with red and blue as palette entries 0 and 1.
    if (last < 0 || colour != lastColour) {
      last = 0;
      while (last < count && known[last] != colour) ++last;
      if (last == count) {
        // Tested before the new colour is stored, as known and the palette both end at 16 entries.
        if (count == 16) {
          r.Reason = "it has more than 16 colours";
          return false;
        }
        known[count++] = colour;
        std::memcpy(picture.Palette + 3 * last, rgb, 3);
      }
      lastColour = colour;
    }
    picture.Indices[i] = static_cast<std::uint8_t>(last);
  }
  return true;
}

// Opens the file (a regular file only) and checks the PNG signature.
bool OpenPng(PngReader& r, const std::string& path) {
  r.Reason = InputProblem(path);
  if (!r.Reason.empty()) return false;
  int fd = OpenRegularFile(path);
  r.File = fd < 0 ? nullptr : fdopen(fd, "rb");
  if (r.File == nullptr) {
    // errno is read before close, which could overwrite it. When fdopen fails the descriptor is
    // still ours to close.
    r.Reason = "cannot open: " + ErrnoText(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  png_byte signature[8] = {};
  // A file shorter than 8 bytes, an empty one included, is also reported as not a PNG.
  if (std::fread(signature, 1, sizeof signature, r.File) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0) {
    r.Reason = "not a PNG file";
    return false;
  }
  return true;
}

}  // namespace

bool ReadPngPicture(const std::string& path, PngPicture& picture, std::string& reason) {
  picture = PngPicture{};
  PngReader r;
  bool ok = OpenPng(r, path);
  if (ok) {
    r.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, TakeError, IgnoreWarning);
    r.Info = r.Png ? png_create_info_struct(r.Png) : nullptr;
    ok = r.Info != nullptr;
    if (!ok) r.Reason = "out of memory";
  }
  ok = ok && ReadPixels(r);
  if (ok) {
    picture.Width = r.Width;
    picture.Height = r.Height;
    ok = r.Indexed ? TakeIndices(r, picture) : NumberColours(r, picture);
  }
  // Reached on success and on failure, so each pointer is tested: a failed open leaves Png null,
  // and File may be null too.
  if (r.Png != nullptr) png_destroy_read_struct(&r.Png, r.Info ? &r.Info : nullptr, nullptr);
  if (r.File != nullptr) std::fclose(r.File);
  if (!ok) reason = r.Reason.empty() ? "cannot read the PNG" : r.Reason;
  return ok;
}
