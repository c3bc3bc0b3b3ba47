// libFuzzer target: arbitrary bytes as a container (an archive through
// libarchive, a floppy or raw CD image), opened as pxavu opens one, with
// small limits: every entry named in the DOS domain, the drive's files
// found again by their own paths and read. A refusal must say why; no
// entry outside the tree may be a file of the drive; no read may pass the
// limit, and the cache may never hold more than its bound.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/container/container_volume.h"
#include "host/container/open_container.h"
#include "machine/sjis.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "container: %s\n", what);
  std::abort();
}

ContainerLimits SmallLimits() {
  ContainerLimits limits;
  limits.MaxEntries = 256;
  limits.MaxFileBytes = 1u << 20;
  limits.CacheBytes = 1u << 20;
  return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ContainerLimits limits = SmallLimits();
  std::string error;
  auto stream = std::make_unique<MemoryStream>(std::string(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<Container> container = OpenContainer(std::move(stream), limits, error, "FUZZ.ZIP");
  if (container == nullptr) {
    if (error.empty()) Fail("a stream named as an archive refused without a reason");
    return 0;
  }
  if (container->Entries().size() > limits.MaxEntries) Fail("more entries than the limit");
  ContainerVolume volume(std::move(container), "FUZZ.ZIP", limits);
  for (const ContainerEntry* entry : volume.Files()) {
    if (entry->Outside || entry->DosPath.empty()) Fail("an entry outside the tree or without a name is a file");
    if (volume.FindFile(SplitDosPath(entry->DosPath)) != entry) Fail("a file not found by its own path");
    std::shared_ptr<const std::string> bytes = volume.Read(*entry, error);
    if (bytes == nullptr && error.empty()) Fail("a read refused without a reason");
    if (bytes != nullptr && bytes->size() > limits.MaxFileBytes) Fail("a read past the limit");
    if (volume.CachedBytes() > limits.CacheBytes) Fail("the cache past its bound");
  }
  return 0;
}
