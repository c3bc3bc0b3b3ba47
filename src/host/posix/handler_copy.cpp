// Copying a container's file out for a handler, and removing it afterwards.
#include "host/posix/handler_copy.h"

#include <stdlib.h>

#include <filesystem>

#include "host/container/container_volume.h"
#include "host/posix/posix_host.h"
#include "host/posix/safe_file.h"

// Copies a container's file into a fresh temporary folder for a handler program, and removes that
// folder with the HandlerCopy that owns it. HandContainerFile drops the previous copy first, so
// one exists at a time, and changes argument only once the new file is fully written.
HandlerCopy::~HandlerCopy() {
  std::error_code ignored;
  if (!Folder.empty()) std::filesystem::remove_all(Folder, ignored);
}

namespace {

std::string TemporaryRoot() {
  const char* root = std::getenv("TMPDIR");
  return root != nullptr && root[0] == '/' ? root : "/tmp";
}

}  // namespace

void PosixHost::HandContainerFile(std::string_view dosName, std::string& argument) {
  handlerCopy_.reset();
  std::vector<std::string> inside;
  if (!collection_.Volume || PlaceOf(dosName, inside) != Place::Inside) return;
  ContainerVolume& volume = *collection_.Volume;
  const ContainerEntry* entry = volume.FindFile(inside);
  if (entry == nullptr) return;
  std::string error;
  std::shared_ptr<const std::string> bytes = volume.Read(*entry, error);
  std::string folder = TemporaryRoot() + "/pxavu-handler-XXXXXX";
  if (bytes == nullptr || mkdtemp(folder.data()) == nullptr) return;
  // The folder gets its owner before the file is written, so it is still removed later if the
  // write fails.
  handlerCopy_ = std::make_unique<HandlerCopy>();
  handlerCopy_->Folder = folder;
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  std::string name = entry->Utf8Path.substr(entry->Utf8Path.rfind('/') + 1);
  if (SafeFileWriteWhole(folder + "/" + name, *bytes) != 0) return;
  handlerCopy_->File = folder + "/" + name;
  argument = handlerCopy_->File;
}
