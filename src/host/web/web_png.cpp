// PNG files through the browser's own encoder (a canvas's toDataURL), so that
// the page needs no libpng: snapshots and screenshots of the web host.
#include <emscripten.h>

#include <vector>

#include "host/shared/png_write.h"

namespace {

// Writes the picture to path through a temporary file beside it, renamed
// over it once complete; returns 0 or 1 on failure.
EM_JS(int, JsWritePng, (const char* path, const std::uint8_t* rgba, int width, int height), {
  try {
    var canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext("2d");
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)), width, height);
    context.putImageData(image, 0, 0);
    var base64 = canvas.toDataURL("image/png").split(",")[1];
    var text = atob(base64);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    var target = UTF8ToString(path);
    var temporary = target + ".tmp" + Date.now();
    FS.writeFile(temporary, bytes, {flags: 193});  // O_WRONLY | O_CREAT | O_EXCL
    FS.rename(temporary, target);
    return 0;
  } catch (error) {
    return 1;
  }
});

}  // namespace

bool WriteRgbPng(const std::string& path, const std::uint8_t* rgb, int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    rgba[4 * i] = rgb[3 * i];
    rgba[4 * i + 1] = rgb[3 * i + 1];
    rgba[4 * i + 2] = rgb[3 * i + 2];
    rgba[4 * i + 3] = 255;
  }
  return JsWritePng(path.c_str(), rgba.data(), width, height) == 0;
}
