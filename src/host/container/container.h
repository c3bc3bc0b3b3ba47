// A collection packed into one file (an archive, a CD image, a floppy image)
// read as a read-only tree of folders and files. A container lists its
// entries when it opens and unpacks a file only when it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How much a container may make the program hold: generous for real
// collections (a 1280x65535 picture is some 5 MB), small enough that an
// archive made to explode is refused with one message.
struct ContainerLimits {
  std::size_t MaxEntries = 65536;
  std::uint64_t MaxFileBytes = 64u << 20;  // one file unpacked
  std::uint64_t CacheBytes = 128u << 20;   // unpacked files kept for later reads
};

enum class EntryKind : std::uint8_t { File, Folder, Link, Other };

struct ContainerEntry {
  std::string Utf8Path;    // components joined by "/", as it is extracted
  std::string DosPath;     // Shift-JIS, components joined by "\"; empty when it has no Shift-JIS form
  EntryKind Kind = EntryKind::File;
  bool Outside = false;    // "..", an absolute path or a drive: it would lie outside the tree
  std::uint64_t Size = 0;  // the unpacked size the container states
  std::size_t Ordinal = 0; // where the container keeps it, in its own order
};

class Container {
 public:
  virtual ~Container() = default;
  // What the container is, for messages: "LZH archive", "FAT floppy image".
  virtual std::string Kind() const = 0;
  // Unpacks a file entry, at most limit bytes of it; false with the reason.
  virtual bool ReadFile(const ContainerEntry& entry, std::uint64_t limit, std::string& bytes,
                        std::string& error) = 0;

  const std::vector<ContainerEntry>& Entries() const { return entries_; }
  // What the listing met and the user should hear of: entries left out, a
  // damaged end. Each is one line without the container's name.
  const std::vector<std::string>& Notes() const { return notes_; }

 protected:
  std::vector<ContainerEntry> entries_;
  std::vector<std::string> notes_;
};

// "64 MiB" and the like, for the messages about limits.
std::string MebibytesText(std::uint64_t bytes);
