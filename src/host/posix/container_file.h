// A container in a host file, recognised by its content: an archive, a
// floppy or raw CD image, or a cue sheet with the image file of its data
// track beside it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/container/container.h"

class ContainerVolume;

// nullptr when the file holds no container (error empty) or one that cannot
// be opened (error says why). files, when given, gets the host files the
// container's bytes come from (the file, or the cue sheet and its image).
std::shared_ptr<ContainerVolume> OpenContainerFile(const std::string& path, const ContainerLimits& limits,
                                                   std::string& error, std::vector<std::string>* files = nullptr);
