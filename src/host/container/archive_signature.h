// What an archive is by its first bytes, for a build that reads archives
// with another reader than its own libarchive (the page's) or refuses them:
// the kinds libarchive reads, and whether the kind stores its names in the
// code page of the system that made it (code page 932 for DOS collections)
// rather than in a Unicode form it states.
#pragma once

#include <string>

#include "host/container/byte_stream.h"

struct ArchiveSignature {
  std::string Kind;              // "LZH archive" and the like; empty: no archive
  bool LocalCodePageNames = false;
};

ArchiveSignature ArchiveSignatureOf(ByteStream& stream);
