// Copying a container's file out for a handler, and removing it afterwards.
#include "host/posix/handler_copy.h"

#include <stdlib.h>

#include <filesystem>

#include "host/container/container_volume.h"
#include "host/posix/posix_host.h"
#include "host/posix/safe_file.h"

HandlerCopy::~HandlerCopy() {
  std::error_code ignored;
  if (!Folder.empty()) std::filesystem::remove_all(Folder, ignored);
}

namespace {

// The last blank-separated word of a command tail: the handled file's name.
std::string_view LastWord(std::string_view tail) {
  std::size_t end = tail.find_last_not_of(" \t");
  if (end == std::string_view::npos) return {};
  std::size_t start = tail.find_last_of(" \t", end);
  start = start == std::string_view::npos ? 0 : start + 1;
  return tail.substr(start, end + 1 - start);
}

std::string TemporaryRoot() {
  const char* root = std::getenv("TMPDIR");
  return root != nullptr && root[0] == '/' ? root : "/tmp";
}

}  // namespace

void PosixHost::HandContainerFile(std::string_view tail, std::string& lastWord, HandlerCopy& copy) {
  std::vector<std::string> inside;
  if (!collection_.Volume || PlaceOf(LastWord(tail), inside) != Place::Inside) return;
  ContainerVolume& volume = *collection_.Volume;
  const ContainerEntry* entry = volume.FindFile(inside);
  if (entry == nullptr) return;
  std::string error;
  std::shared_ptr<const std::string> bytes = volume.Read(*entry, error);
  std::string folder = TemporaryRoot() + "/pxavu-handler-XXXXXX";
  if (bytes == nullptr || mkdtemp(folder.data()) == nullptr) return;
  copy.Folder = folder;
  std::string name = entry->Utf8Path.substr(entry->Utf8Path.rfind('/') + 1);
  if (SafeFileWriteWhole(folder + "/" + name, *bytes) != 0) return;
  copy.File = folder + "/" + name;
  lastWord = copy.File;
}
