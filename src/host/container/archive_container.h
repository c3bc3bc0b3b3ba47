// Archives and ISO 9660 images through libarchive: LZH, ZIP, 7z, CAB, RAR,
// tar (plain or compressed) and ISO 9660 (with or without Joliet).
#pragma once

#include <memory>
#include <string>

#include "host/container/byte_stream.h"
#include "host/container/container.h"

// Opens the stream as an archive and lists it. nullptr when it is none
// (error empty) or when it cannot be listed (error says why). The browser
// build has no libarchive of its own: there the page's archive library reads
// archives (src/host/web/web_archive.cpp).
std::unique_ptr<Container> OpenArchive(std::shared_ptr<ByteStream> stream, const ContainerLimits& limits,
                                       std::string& error);
