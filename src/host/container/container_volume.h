// A container as a read-only drive: its files and folders found by DOS
// paths (Shift-JIS, ASCII case folded, either separator), each file
// unpacked on its first read and kept in a cache of bounded size for the
// reads after it. An entry that would lie outside the tree, has no
// Shift-JIS name, states a size beyond the limit or fails to unpack is no
// file of the drive.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/container/container.h"

class ContainerVolume {
 public:
  // name: the container file as the user named it, for messages.
  ContainerVolume(std::unique_ptr<Container> container, std::string name, ContainerLimits limits = {});

  const std::string& Name() const { return name_; }
  const Container& Content() const { return *container_; }
  // Lines for the user about entries the drive leaves out, each starting
  // with the container's name.
  const std::vector<std::string>& Notes() const { return notes_; }

  // The file or folder at a path inside (Shift-JIS components from the root).
  const ContainerEntry* FindFile(const std::vector<std::string>& components) const;
  bool IsFolder(const std::vector<std::string>& components) const;
  // Every file of the drive, in the container's order.
  std::vector<const ContainerEntry*> Files() const;

  // The bytes of a file; nullptr with the reason when it cannot be
  // unpacked, after which it is no file of the drive.
  std::shared_ptr<const std::string> Read(const ContainerEntry& entry, std::string& error);
  // Unpacked bytes the cache holds now (files still being read by someone
  // may hold more until they let go).
  std::uint64_t CachedBytes() const { return cachedBytes_; }

 private:
  void Index();
  std::size_t IndexOf(const ContainerEntry& entry) const;
  void Keep(std::size_t index, std::shared_ptr<const std::string> bytes);

  std::unique_ptr<Container> container_;
  std::string name_;
  ContainerLimits limits_;
  std::vector<std::string> notes_;
  std::unordered_map<std::string, std::size_t> files_;  // key -> entry
  std::unordered_set<std::string> folders_;             // keys, implied ones too
  std::unordered_set<std::size_t> failed_;              // entries that did not unpack
  // The cache, most recently used first.
  struct Cached {
    std::size_t Entry;  // its index among the container's entries
    std::shared_ptr<const std::string> Bytes;
  };
  std::list<Cached> cache_;
  std::uint64_t cachedBytes_ = 0;
};
