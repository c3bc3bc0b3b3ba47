// The container drive: an index of keys over the entries and a cache of
// unpacked files, least recently used out first.
#include "host/container/container_volume.h"

#include "host/container/dos_names.h"
#include "machine/sjis.h"

// Turns a container's entry list into a drive that is searched by key. The constructor copies the
// container's notes and builds the index once; lookups then go from path components to a key, to
// an entry index, to the entry. Read unpacks through the cache, and an entry that fails there is
// hidden from later lookups.
ContainerVolume::ContainerVolume(std::unique_ptr<Container> container, std::string name, ContainerLimits limits)
    : container_(std::move(container)), name_(std::move(name)), limits_(limits) {
  for (const std::string& note : container_->Notes()) notes_.push_back(name_ + ": " + note);
  Index();
}

void ContainerVolume::Index() {
  const std::vector<ContainerEntry>& entries = container_->Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ContainerEntry& entry = entries[i];
    if (entry.Outside || entry.DosPath.empty()) continue;
    std::vector<std::string> components = SplitDosPath(entry.DosPath);
    // Archives may list a file without its folders: "A\B\C.PI" alone makes "A" and "A\B" folders.
    for (std::size_t depth = 1; depth < components.size(); ++depth) {
      folders_.insert(ContainerKey({components.begin(), components.begin() + static_cast<long>(depth)}));
    }
    std::string key = ContainerKey(components);
    if (entry.Kind == EntryKind::Folder) {
      folders_.insert(key);
    } else if (entry.Kind == EntryKind::File && entry.Size > limits_.MaxFileBytes) {
      notes_.push_back(name_ + ": " + entry.Utf8Path + ": " + MebibytesText(entry.Size) +
                       " unpacked, more than the " + MebibytesText(limits_.MaxFileBytes) +
                       " a file may have; left out");
    } else if (entry.Kind == EntryKind::File) {
      files_.emplace(key, i);  // the first of two alike wins
    }
  }
}

const ContainerEntry* ContainerVolume::FindFile(const std::vector<std::string>& components) const {
  auto found = files_.find(ContainerKey(components));
  if (found == files_.end() || failed_.count(found->second) != 0) return nullptr;
  return &container_->Entries()[found->second];
}

bool ContainerVolume::IsFolder(const std::vector<std::string>& components) const {
  // No components means the root, which has no key in the set.
  return components.empty() || folders_.count(ContainerKey(components)) != 0;
}

std::vector<const ContainerEntry*> ContainerVolume::Files() const {
  std::vector<const ContainerEntry*> files;
  for (const ContainerEntry& entry : container_->Entries()) {
    // Comparing addresses keeps only the entry that its own path leads to, so folders, oversized
    // or failed files and later duplicates drop out.
    if (!entry.DosPath.empty() && FindFile(SplitDosPath(entry.DosPath)) == &entry) files.push_back(&entry);
  }
  return files;
}

std::size_t ContainerVolume::IndexOf(const ContainerEntry& entry) const {
  // The entry must be an element of the container's own list; a copy would give a meaningless
  // index.
  return static_cast<std::size_t>(&entry - container_->Entries().data());
}

std::shared_ptr<const std::string> ContainerVolume::Read(const ContainerEntry& entry, std::string& error) {
  std::size_t index = IndexOf(entry);
  for (auto cached = cache_.begin(); cached != cache_.end(); ++cached) {
    if (cached->Entry != index) continue;
    // Moves the hit to the front by relinking it, so the back stays the least recently used.
    cache_.splice(cache_.begin(), cache_, cached);
    return cache_.front().Bytes;
  }
  auto bytes = std::make_shared<std::string>();
  if (!container_->ReadFile(entry, limits_.MaxFileBytes, *bytes, error)) {
    // Remembered by index, so FindFile and Files stop returning this entry.
    failed_.insert(index);
    return nullptr;
  }
  std::shared_ptr<const std::string> kept = std::move(bytes);
  Keep(index, kept);
  return kept;
}

void ContainerVolume::Keep(std::size_t index, std::shared_ptr<const std::string> bytes) {
  std::uint64_t size = bytes->size();
  // Makes room from the back first. With a limit of 128 MiB, 100 held and 40 coming, files go
  // until at most 88 remain.
  while (!cache_.empty() && cachedBytes_ + size > limits_.CacheBytes) {
    cachedBytes_ -= cache_.back().Bytes->size();
    cache_.pop_back();
  }
  // A file larger than the whole cache still reaches the reader but is not kept.
  if (size > limits_.CacheBytes) return;
  cache_.push_front(Cached{index, std::move(bytes)});
  cachedBytes_ += size;
}
