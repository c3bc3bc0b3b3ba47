// The Unicode normal forms of names in the browser build (dos_names.h),
// through the page's own String.prototype.normalize: the build has no
// libunistring.
#include <emscripten.h>

#include <cstdlib>

#include "host/container/dos_names.h"

namespace {

// The form of the UTF-8 bytes in memory it allocates (freed by the
// caller); null when the bytes are no UTF-8.
EM_JS(char*, JsNormalised, (const char* utf8, int length, int decomposed), {
  var text;
  try {
    text = new TextDecoder("utf-8", {fatal: true}).decode(HEAPU8.subarray(utf8, utf8 + length));
  } catch (notUtf8) {
    return 0;
  }
  var normal = text.normalize(decomposed ? "NFD" : "NFC");
  var size = lengthBytesUTF8(normal) + 1;
  var bytes = _malloc(size);
  stringToUTF8(normal, bytes, size);
  return bytes;
});

}  // namespace

std::string NormalisedUtf8(std::string_view utf8, bool decomposed) {
  char* normal = JsNormalised(utf8.data(), static_cast<int>(utf8.size()), decomposed ? 1 : 0);
  if (normal == nullptr) return {};
  std::string result(normal);
  std::free(normal);
  return result;
}
