// A container opened from its bytes, recognised by its content: floppy
// images, raw CD images and the archives libarchive reads.
#pragma once

#include <memory>
#include <string>

#include "host/container/byte_stream.h"
#include "host/container/container.h"

// nullptr when the stream holds no container (error empty), or when it
// holds one that cannot be opened (error says why).
std::unique_ptr<Container> OpenContainer(std::unique_ptr<ByteStream> stream, const ContainerLimits& limits,
                                         std::string& error);
