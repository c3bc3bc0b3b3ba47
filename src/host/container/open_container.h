// A container opened from its bytes, recognised by its content: floppy
// images, raw CD images and the archives libarchive reads.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/container/byte_stream.h"
#include "host/container/container.h"
#include "host/disk/cd_sectors.h"

// nullptr when the stream holds no container (error empty), or when it
// holds one that cannot be opened (error says why). The content decides;
// a file whose name says container (name, when given: ".ZIP", ".D88", ...)
// and whose content is none is refused rather than taken for a list file.
std::unique_ptr<Container> OpenContainer(std::unique_ptr<ByteStream> stream, const ContainerLimits& limits,
                                         std::string& error, std::string_view name = {});
// The ISO 9660 file system on a CD image's data track (from the image's
// sync pattern, or from its cue sheet).
std::unique_ptr<Container> OpenCdImage(std::unique_ptr<ByteStream> image, CdSectorLayout layout,
                                       const ContainerLimits& limits, std::string& error);
