// Little-endian fields of disk structures, read only where the caller has
// checked that they lie inside the bytes; the bounds checks; and the one
// way a reader refuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

inline std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(bytes, at)) | static_cast<std::uint32_t>(Le16(bytes, at + 2)) << 16;
}

// Whether count bytes from at lie inside a span of size bytes, without overflow.
inline bool Inside(std::uint64_t size, std::uint64_t at, std::uint64_t count) {
  return at <= size && count <= size - at;
}

inline bool IsPowerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Sets error to text and returns false, for `return Refuse(error, "...")`.
inline bool Refuse(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}
