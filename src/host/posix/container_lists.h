// The list file of a collection inside a container: its only .lst file, or
// the one asked for, by its whole path inside or by its name alone when that
// is unique.
#pragma once

#include <string>
#include <vector>

class ContainerVolume;

struct ContainerList {
  std::string Name;                 // the list file's name (Shift-JIS)
  std::vector<std::string> Folder;  // its folder inside (Shift-JIS components)
};

// Every list file inside, by its path (UTF-8), in the container's order.
std::vector<std::string> ContainerListFiles(const ContainerVolume& volume);

// choice: the list file asked for (UTF-8; "" for none). Returns 0 with the
// list chosen, or the exit code of a refusal with its line in message: 255
// when there is no such list file, 2 when there are several and none was
// asked for.
int ChooseContainerList(const ContainerVolume& volume, const std::string& choice, ContainerList& list,
                        std::string& message);
