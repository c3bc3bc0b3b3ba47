// RGB pictures to PNG files through libpng. No time or text chunks are
// written, so the same pixels always give the same file. The file is written
// beside its target and renamed over it once complete (SafeFile), so that a
// failed or interrupted write leaves what was there.
#include "host/shared/png_write.h"

#include <png.h>

#include <csetjmp>

#include "host/posix/safe_file.h"

namespace {

// libpng writes through these; a failed write ends the picture by longjmp.
void WriteBytes(png_structp png, png_bytep bytes, png_size_t count) {
  auto* file = static_cast<SafeFile*>(png_get_io_ptr(png));
  if (SafeFileWrite(*file, bytes, count) != 0) png_error(png, "write failed");
}

void Flush(png_structp) {}

// libpng reports errors by longjmp; nothing here owns C++ objects that a jump
// would skip.
bool WriteRows(SafeFile& file, const std::uint8_t* rgb, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &file, WriteBytes, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteRgbPng(const std::string& path, const std::uint8_t* rgb, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  SafeFile file;
  if (SafeFileBegin(path, file) != 0) return false;
  if (!WriteRows(file, rgb, width, height)) {
    SafeFileAbandon(file);
    return false;
  }
  return SafeFileCommit(file) == 0;
}
