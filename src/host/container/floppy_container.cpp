// The FAT volumes of a floppy image's disks as one container.
#include "host/container/floppy_container.h"

#include "host/container/dos_names.h"

namespace {

// Reads a whole floppy image into memory, unwraps it into flat disks and lists the FAT volume of
// each. The files of all disks share one root, with no folder per disk. OpenFloppyImage must run
// List before handing the container out, as ReadFile relies on the tables List fills. The
// container owns the disks, so later reads no longer need the stream.
std::string KindOf(DiskImageKind kind) {
  switch (kind) {
    case DiskImageKind::Fdi: return "FDI floppy image";
    case DiskImageKind::D88: return "D88 floppy image";
    default: return "FAT floppy image";
  }
}

class FloppyContainer : public Container {
 public:
  explicit FloppyContainer(DiskImageKind kind) : kind_(KindOf(kind)) {}
  std::string Kind() const override { return kind_; }
  bool ReadFile(const ContainerEntry& entry, std::uint64_t limit, std::string& bytes, std::string& error) override;
  // Lists every disk's volume; false when none can be read.
  bool List(std::vector<FlatDisk> disks, const ContainerLimits& limits, std::string& error);

 private:
  // Leads from a container entry back to its disk and to its position in that volume's own entry
  // list.
  struct Place {
    std::size_t Disk, Entry;
  };
  std::string kind_;
  std::vector<FlatDisk> disks_;
  // Runs parallel to disks_: the same index gives a disk and its volume.
  std::vector<FatVolume> volumes_;
  std::vector<Place> places_;  // of each entry
};

std::string Joined(const std::vector<std::string>& components) {
  std::string path;
  for (const std::string& component : components) path += (path.empty() ? "" : "\\") + component;
  return path;
}

bool FloppyContainer::List(std::vector<FlatDisk> disks, const ContainerLimits& limits, std::string& error) {
  disks_ = std::move(disks);
  // Every disk gets a slot, even one that turns out unreadable, so disk numbers in places_ stay
  // valid.
  volumes_.resize(disks_.size());
  for (std::size_t d = 0; d < disks_.size(); ++d) {
    std::string diskError;
    // The entry limit covers all disks together: with 65536 allowed and 65000 listed, the next
    // disk may add 536. The min keeps the unsigned subtraction from wrapping below zero.
    std::size_t room = limits.MaxEntries - std::min(limits.MaxEntries, entries_.size());
    if (!ReadFatVolume(disks_[d], volumes_[d], diskError, room)) {
      std::string which = disks_.size() > 1 ? "disk " + std::to_string(d + 1) + ": " : "";
      // The message of a lone disk becomes the error as it is, without the "; left out" of the
      // note.
      if (disks_.size() == 1) error = diskError;
      notes_.push_back(which + diskError + "; left out");
      continue;
    }
    for (std::size_t e = 0; e < volumes_[d].Entries.size(); ++e) {
      const FatEntry& fat = volumes_[d].Entries[e];
      ContainerEntry entry;
      NameEntry(entry, Joined(fat.Components), NameCoding::Sjis);
      entry.Kind = fat.IsDirectory ? EntryKind::Folder : EntryKind::File;
      entry.Size = fat.Size;
      // Equals the index that the entry and its place are about to get, so the two pushes below
      // must stay paired.
      entry.Ordinal = entries_.size();
      entries_.push_back(std::move(entry));
      places_.push_back(Place{d, e});
    }
  }
  // One readable disk with entries is enough; the failures of the others remain as notes.
  if (!entries_.empty()) return true;
  if (error.empty()) error = notes_.empty() ? "holds no files" : notes_.front();
  return false;
}

bool FloppyContainer::ReadFile(const ContainerEntry& entry, std::uint64_t limit, std::string& bytes,
                               std::string& error) {
  // Found by Ordinal rather than by address, so a copy of an entry works here too.
  const Place& place = places_.at(entry.Ordinal);
  return ReadFatFile(disks_[place.Disk], volumes_[place.Disk], volumes_[place.Disk].Entries[place.Entry], bytes,
                     error, static_cast<std::size_t>(limit));
}

}  // namespace

std::unique_ptr<Container> OpenFloppyImage(ByteStream& stream, DiskImageKind kind, const ContainerLimits& limits,
                                           std::string& error) {
  // Checked before the buffer is allocated, so a huge file is refused without taking memory for
  // it.
  if (stream.Size() > MaxFloppyImageBytes) {
    error = "larger than a floppy image can be";
    return nullptr;
  }
  std::vector<std::uint8_t> file(static_cast<std::size_t>(stream.Size()));
  if (!ReadExactly(stream, 0, file.data(), file.size())) {
    error = "the image cannot be read";
    return nullptr;
  }
  std::vector<FlatDisk> disks;
  if (!UnwrapFloppyImage(file, kind, disks, error)) return nullptr;
  auto container = std::make_unique<FloppyContainer>(kind);
  if (!container->List(std::move(disks), limits, error)) return nullptr;
  return container;
}
