// Raw CD images written by code for the tests: an ISO 9660 image's 2048-byte
// sectors wrapped in 2352-byte Mode 1 or Mode 2 Form 1 sectors.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One 2352-byte sector: sync, header (its address and mode), a Mode 2 Form 1
// subheader, the data; the error codes left zero, as this reader ignores them.
std::vector<std::uint8_t> RawSector(std::span<const std::uint8_t> data, std::uint64_t lba, int mode);
// Every 2048 bytes of iso as one raw sector of the mode.
std::vector<std::uint8_t> RawImage(const std::vector<std::uint8_t>& iso, int mode);
