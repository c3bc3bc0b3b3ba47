// The collection's folder when it is more than the current folder: a
// container whose inside relative paths lead to, and an overlay folder for
// what the program writes.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ContainerVolume;

struct CollectionMount {
  std::shared_ptr<ContainerVolume> Volume;  // the container; nullptr: the current folder
  std::vector<std::string> Folder;          // the list file's folder inside it (Shift-JIS components)
  std::string Overlay;                      // the host folder for what the program writes; "" none
};
