// The Unicode normal forms of names, through libunistring. (The browser
// build has its own, through the page: src/host/web/web_unicode.cpp.)
#include <uninorm.h>

#include <cstdint>
#include <cstdlib>

#include "host/container/dos_names.h"

std::string NormalisedUtf8(std::string_view utf8, bool decomposed) {
  std::size_t length = 0;
  std::uint8_t* normal = u8_normalize(decomposed ? UNINORM_NFD : UNINORM_NFC,
                                      reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size(), nullptr,
                                      &length);
  if (normal == nullptr) return {};
  std::string result(reinterpret_cast<const char*>(normal), length);
  std::free(normal);
  return result;
}
