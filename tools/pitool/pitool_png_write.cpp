// PNGs written row by row. Every libpng call sits in a function that sets
// its own jump buffer, so an error returns false from there. libpng's bytes
// are gathered and written to the output file in large pieces.
#include <csetjmp>

#include "pitool_files.h"
#include "pitool_png.h"

namespace {

// Pending is written out once it holds at least this many bytes, which spares a write for each
// small piece from libpng.
constexpr std::size_t WritePiece = 65536;

void TakeError(png_structp png, png_const_charp message) {
  auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
  // An earlier reason is kept. When WritePending fails it has already set the cause, and the
  // "write failed" that TakeBytes raises must not replace it.
  if (writer->Reason.empty()) writer->Reason = std::string("cannot write the PNG: ") + message;
  std::longjmp(png_jmpbuf(png), 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

bool WritePending(PngWriter& writer) {
  if (writer.Pending.empty()) return true;
  bool written = WriteOutput(writer.File, writer.Pending.data(), writer.Pending.size(), writer.Reason);
  // Cleared even when the write failed, so the same bytes are not tried again.
  writer.Pending.clear();
  return written;
}

void TakeBytes(png_structp png, png_bytep bytes, png_size_t count) {
  auto& writer = *static_cast<PngWriter*>(png_get_io_ptr(png));
  writer.Pending.insert(writer.Pending.end(), bytes, bytes + count);
  // png_error does not return; it goes through TakeError to the setjmp of the calling function.
  // With 65000 bytes held, 8192 more make 73192, written in one piece.
  if (writer.Pending.size() >= WritePiece && !WritePending(writer)) png_error(png, "write failed");
}

// Does nothing, as PngFinish writes what is left in Pending.
void Flush(png_structp) {}

}  // namespace

// On failure the file and the libpng structures may already exist, and PngClose is what releases
// them.
bool PngOpen(PngWriter& writer, const std::string& path) {
  if (!BeginOutput(path, writer.File, writer.Reason)) return false;
  writer.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, TakeError, IgnoreWarning);
  writer.Info = writer.Png ? png_create_info_struct(writer.Png) : nullptr;
  if (writer.Info == nullptr) {
    writer.Reason = "not enough memory";
    return false;
  }
  return true;
}

bool PngStart(PngWriter& writer, std::uint32_t width, std::uint32_t height, const std::uint8_t* palette) {
  writer.Width = width;
  // Two pixels share a byte and an odd width is rounded up: 641 pixels need 321 bytes.
  writer.Row.assign((width + 1) / 2, 0);
  png_color colours[16];
  for (int i = 0; palette != nullptr && i < 16; ++i)
    colours[i] = png_color{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
  if (setjmp(png_jmpbuf(writer.Png))) return false;
  png_set_write_fn(writer.Png, &writer, TakeBytes, Flush);
  // The choice made here binds the rows that follow: PngWriteRow for a palette picture,
  // PngWriteRgbRow for an RGB one.
  if (palette != nullptr) {
    png_set_IHDR(writer.Png, writer.Info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(writer.Png, writer.Info, colours, 16);
  } else {
    png_set_IHDR(writer.Png, writer.Info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(writer.Png, writer.Info);
  return true;
}

// indices >> indexShift is the colour (the decoder's pixels hold colour x 16).
bool PngWriteRow(PngWriter& writer, const std::uint8_t* indices, unsigned indexShift) {
  std::uint8_t* packed = writer.Row.data();
  // The left pixel goes into the high four bits. With indexShift 4, pixels 30h and 50h become 3
  // and 5, packed as 35h.
  for (std::uint32_t i = 0; i + 1 < writer.Width; i += 2) {
    packed[i / 2] =
        static_cast<std::uint8_t>((indices[i] >> indexShift) << 4 | (indices[i + 1] >> indexShift));
  }
  // The last pixel of an odd width has no partner, so its low four bits stay zero.
  if (writer.Width % 2)
    packed[writer.Width / 2] = static_cast<std::uint8_t>((indices[writer.Width - 1] >> indexShift) << 4);
  if (setjmp(png_jmpbuf(writer.Png))) return false;
  png_write_row(writer.Png, packed);
  return true;
}

bool PngWriteRgbRow(PngWriter& writer, const std::uint8_t* rgb) {
  if (setjmp(png_jmpbuf(writer.Png))) return false;
  png_write_row(writer.Png, rgb);
  return true;
}

bool PngFinish(PngWriter& writer) {
  if (setjmp(png_jmpbuf(writer.Png))) return false;
  png_write_end(writer.Png, nullptr);
  // png_write_end may leave its last bytes in Pending, so they must reach the file before it is
  // renamed into place.
  return WritePending(writer) && CommitOutput(writer.File, writer.Reason);
}

void PngClose(PngWriter& writer) {
  if (writer.Png != nullptr) png_destroy_write_struct(&writer.Png, writer.Info ? &writer.Info : nullptr);
  // Cleared so that a second call finds nothing to free.
  writer.Png = nullptr;
  writer.Info = nullptr;
  if (writer.File.Fd >= 0) SafeFileAbandon(writer.File);
}
