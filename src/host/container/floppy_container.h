// Floppy images as containers: a raw sector dump, an .FDI or a .D88 file
// (which may hold several disks), each disk's FAT12 or FAT16 volume read by
// the disk room. The disks of a .D88 file are one tree, in disk order: a
// collection spread over disks 1 and 2 plays as it did from both drives,
// and a name on two disks is the first disk's.
#pragma once

#include <memory>
#include <string>

#include "host/container/byte_stream.h"
#include "host/container/container.h"
#include "host/disk/disk_image.h"

std::unique_ptr<Container> OpenFloppyImage(ByteStream& stream, DiskImageKind kind, const ContainerLimits& limits,
                                           std::string& error);
