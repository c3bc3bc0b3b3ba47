// Archives in the page. The browser build has no libarchive of its own: its
// OpenArchive (archive_container.h) hands an archive to the page's archive
// library (page/archives.js, the npm package libarchive.js), which the page
// loads only when an archive is opened. The library lists the archive when
// it opens and unpacks a file when the program first reads it, called
// synchronously.
#pragma once

#include <cstdint>

// The page reads archives up to this size (the library holds a copy).
inline constexpr std::uint64_t PageArchiveMaxBytes = 256u << 20;

// True once after OpenArchive met an archive while the page's archive
// library was not loaded: the page loads it and opens the file again.
bool ArchiveLibraryWanted();
