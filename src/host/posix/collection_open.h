// What the user names on pxavu's command line, opened as a collection: a
// container recognised by its content, with the list file inside it chosen,
// or a list file in a folder, given an overlay in the user's cache for the
// time the folder cannot be written to.
#pragma once

#include <string>
#include <vector>

#include "host/posix/collection_mount.h"
#include "host/container/container.h"

struct OpenedCollection {
  CollectionMount Mount;
  std::string ListName;            // a container's list file (Shift-JIS), its folder in Mount.Folder
  std::vector<std::string> Notes;  // lines for standard error about what the container leaves out
};

// argument: the program's first parameter as given (UTF-8); listChoice: the
// list file asked for inside a container ("" none). Returns 0, or the exit
// code of a refusal, whose line is then in message.
int OpenCollection(const std::string& argument, const std::string& listChoice, OpenedCollection& opened,
                   std::string& message, const ContainerLimits& limits = {});

// The overlay folder for a collection's key: under $XDG_CACHE_HOME/pxavu
// (default ~/.cache/pxavu), named by the key's hash; "" when the user has no
// cache folder.
std::string CacheOverlayFolder(std::string_view key);
