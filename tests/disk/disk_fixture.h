// What the disk tests share: a private temporary folder, files written and read safely, programs run
// quietly, and the sample collection each image carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disk/fat_image_writer.h"

// A folder of its own under the temporary directory, removed with all it holds.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  std::string At(const std::string& name) const { return Path + "/" + name; }
  std::string Path;
};

// Writes bytes as the whole of path, safely; throws when that fails.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Reads the whole regular file at path (at most 64 MB); throws when that fails.
std::vector<std::uint8_t> ReadBytes(const std::string& path);
// Runs a shell command with its output dropped; true when it exits with 0.
bool RunQuietly(const std::string& command);

// A collection as users' disks hold it: a list file ending in 1Ah, pictures
// spanning several clusters, Shift-JIS names (one whose second byte is 5Ch,
// one whose first byte is E5h, a folder of half-width kana), a subfolder
// with a folder of its own, an empty file and a name without extension.
std::vector<FatImageItem> SampleCollection();
// The index of the item whose last name component is name.
std::size_t ItemNamed(const std::vector<FatImageItem>& items, const std::string& name);
