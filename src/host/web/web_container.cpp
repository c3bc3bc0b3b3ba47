// The page's containers (web_container.h).
#include "host/web/web_container.h"

#include <map>

#include "host/container/container_volume.h"
#include "host/posix/container_file.h"
#include "host/posix/container_lists.h"
#include "host/web/web_archive.h"

namespace {

// Keyed by the numbers handed out in OpenPageContainer. Several openings can sit here side by side
// until KeepPageContainer or ReleasePageContainers empties the map.
std::map<int, PageContainer> containers;
// Not reset when the map is cleared, so the number of a released container finds nothing instead
// of a later container. The first number is 1, which leaves 0, the default of ContainerOpening,
// for "none kept".
int lastNumber = 0;

std::string ListBytes(ContainerVolume& volume, const PageContainer& opened) {
  std::vector<std::string> path = opened.Mount.Folder;
  path.push_back(opened.ListName);
  const ContainerEntry* entry = volume.FindFile(path);
  std::string error;
  std::shared_ptr<const std::string> bytes = entry != nullptr ? volume.Read(*entry, error) : nullptr;
  return bytes != nullptr ? *bytes : std::string();
}

}  // namespace

ContainerOpening OpenPageContainer(const std::string& name, const std::string& choice, const std::string& overlay) {
  ContainerOpening opening;
  std::string error;
  std::shared_ptr<ContainerVolume> volume = OpenContainerFile(name, {}, error);
  // Asked before the error and the null volume are looked at: an archive that only waits for the
  // library would otherwise be reported as refused or as no container.
  if (ArchiveLibraryWanted()) {
    opening.Result = ContainerOpen::LibraryWanted;
    return opening;
  }
  if (!error.empty() || volume == nullptr) {
    opening.Result = error.empty() ? ContainerOpen::NoContainer : ContainerOpen::Refused;
    opening.Message = name + ": " + error;
    return opening;
  }
  ContainerList list;
  if (int code = ChooseContainerList(*volume, choice, list, opening.Message)) {
    // Code 2 asks the page to choose only when no choice was made; with a choice given, the same
    // code is a refusal. Lists is filled either way.
    opening.Result = code == 2 && choice.empty() ? ContainerOpen::SeveralLists : ContainerOpen::Refused;
    opening.Lists = ContainerListFiles(*volume);
    return opening;
  }
  PageContainer opened{CollectionMount{volume, list.Folder, overlay}, list.Name};
  opening.Result = ContainerOpen::Opened;
  opening.Number = ++lastNumber;
  opening.Kind = volume->Content().Kind();
  opening.ListBytes = ListBytes(*volume, opened);
  opening.Notes = volume->Notes();
  std::vector<std::string> path = list.Folder;
  path.push_back(list.Name);
  if (const ContainerEntry* entry = volume->FindFile(path)) opening.ListPath = entry->Utf8Path;
  // Moved in last, because ListBytes above still reads from opened.
  containers[opening.Number] = std::move(opened);
  return opening;
}

const PageContainer* KeepPageContainer(int number) {
  auto kept = containers.find(number);
  if (kept == containers.end()) {
    containers.clear();
    return nullptr;
  }
  // Taken out before the clear and put back after it, so the returned pointer is to the map's new
  // element. It holds until the next call here or to ReleasePageContainers, even a call with the
  // same number.
  PageContainer container = std::move(kept->second);
  containers.clear();
  return &(containers[number] = std::move(container));
}

void ReleasePageContainers() { containers.clear(); }
