// Indexed 4-bit PNGs written row by row. Every libpng call sits in a function
// that sets its own jump buffer, so an error returns false from there.
#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "pitool_png.h"

namespace {

void TakeError(png_structp png, png_const_charp message) {
  auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
  writer->Reason = message;
  std::longjmp(png_jmpbuf(png), 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

bool PngOpen(PngWriter& writer, const std::string& path) {
  writer.File = std::fopen(path.c_str(), "wb");
  if (writer.File == nullptr) {
    writer.Reason = std::strerror(errno);
    return false;
  }
  writer.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, TakeError, IgnoreWarning);
  writer.Info = writer.Png ? png_create_info_struct(writer.Png) : nullptr;
  if (writer.Info == nullptr) {
    writer.Reason = "out of memory";
    return false;
  }
  return true;
}

bool PngStart(PngWriter& writer, std::uint32_t width, std::uint32_t height, const std::uint8_t palette[48]) {
  writer.Width = width;
  writer.Row.assign((width + 1) / 2, 0);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = png_color{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
  if (setjmp(png_jmpbuf(writer.Png))) return false;
  png_init_io(writer.Png, writer.File);
  png_set_IHDR(writer.Png, writer.Info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(writer.Png, writer.Info, colours, 16);
  png_write_info(writer.Png, writer.Info);
  return true;
}

// indices >> indexShift is the colour (the decoder's pixels hold colour x 16).
bool PngWriteRow(PngWriter& writer, const std::uint8_t* indices, unsigned indexShift) {
  std::uint8_t* packed = writer.Row.data();
  for (std::uint32_t i = 0; i + 1 < writer.Width; i += 2) {
    packed[i / 2] =
        static_cast<std::uint8_t>((indices[i] >> indexShift) << 4 | (indices[i + 1] >> indexShift));
  }
  if (writer.Width % 2)
    packed[writer.Width / 2] = static_cast<std::uint8_t>((indices[writer.Width - 1] >> indexShift) << 4);
  if (setjmp(png_jmpbuf(writer.Png))) return false;
  png_write_row(writer.Png, packed);
  return true;
}

bool PngFinish(PngWriter& writer) {
  if (setjmp(png_jmpbuf(writer.Png))) return false;
  png_write_end(writer.Png, nullptr);
  return true;
}

bool PngClose(PngWriter& writer) {
  if (writer.Png != nullptr) png_destroy_write_struct(&writer.Png, writer.Info ? &writer.Info : nullptr);
  writer.Png = nullptr;
  writer.Info = nullptr;
  bool closed = true;
  if (writer.File != nullptr && std::fclose(writer.File) != 0) {
    closed = false;
    if (writer.Reason.empty()) writer.Reason = std::strerror(errno);
  }
  writer.File = nullptr;
  return closed;
}
