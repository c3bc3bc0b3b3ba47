// mkicon FOLDER SIZE...: draws the desktop icon at each size and writes it
// as FOLDER/pxavu-SIZE.png, with a transparent background.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/posix/safe_file.h"
#include "mkicon/icon_art.h"

namespace {

// The canvas as RGBA: each index through its palette entry, colour 0 clear.
std::vector<std::uint8_t> ToRgba(const Canvas& canvas) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(canvas.Pixels.size() * 4);
  for (std::uint8_t index : canvas.Pixels) {
    // An entry takes three bytes, so colour 5 starts at byte 15.
    const std::uint8_t* entry = canvas.Palette + index * 3;
    rgba.insert(rgba.end(), {entry[0], entry[1], entry[2]});
    // Alpha depends on the index and not on the colour, so another black entry would stay opaque.
    rgba.push_back(index == IconTransparent ? 0 : 255);
  }
  return rgba;
}

bool WriteIcon(const std::string& path, const Canvas& canvas) {
  std::vector<std::uint8_t> rgba = ToRgba(canvas);
  png_image image{};
  // libpng's simplified interface refuses an image whose version field is not set.
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.Width);
  image.height = static_cast<png_uint_32>(canvas.Height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // This first pass just measures the encoded size, so that the buffer can be allocated before the
  // second pass writes into it. A row stride of 0 means tightly packed rows, as ToRgba makes them.
  if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) return false;
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) return false;
  // The file is begun only after encoding has succeeded. Once begun, it must end in either a
  // commit or an abandon, and the icon counts as written only if the commit succeeds.
  SafeFile file;
  if (SafeFileBegin(path, file) != 0) return false;
  if (SafeFileWrite(file, bytes.data(), size) != 0) {
    SafeFileAbandon(file);
    return false;
  }
  return SafeFileCommit(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mkicon FOLDER SIZE...\n");
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  if (error) {
    std::fprintf(stderr, "mkicon: cannot make %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    // Text that is not a number gives 0, which the range check turns away.
    int size = std::atoi(argv[i]);
    // Sizes are checked as they come up, so icons for earlier arguments are already written when a
    // bad one stops the run. Bad arguments exit with 2, failures to write with 1.
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "mkicon: %s is not a size from 16 to 1024\n", argv[i]);
      return 2;
    }
    std::string path = std::string(argv[1]) + "/pxavu-" + std::to_string(size) + ".png";
    if (!WriteIcon(path, DrawIcon(size))) {
      std::fprintf(stderr, "mkicon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
