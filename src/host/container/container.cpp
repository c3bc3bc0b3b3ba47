// What every container shares.
#include "host/container/container.h"

// Sizes from 1 MiB round up, so 1048577 bytes give "2 MiB"; smaller ones stay exact.
std::string MebibytesText(std::uint64_t bytes) {
  constexpr std::uint64_t Mebibyte = 1u << 20;
  if (bytes < Mebibyte) return std::to_string(bytes) + " bytes";
  return std::to_string((bytes + Mebibyte - 1) / Mebibyte) + " MiB";
}
