// Choosing a container's list file among its .lst files.
#include "host/posix/container_lists.h"

#include "host/container/container_volume.h"
#include "host/container/dos_names.h"
#include "machine/sjis.h"

namespace {

// Finds the one list file a collection starts from, and words the refusal when there is not
// exactly one. ListFiles filters the volume's files, either by the .LST ending or by the user's
// choice, comparing names through ContainerKey. ChooseContainerList then decides by the number of
// matches: none or several give an exit code and a message, and one is split into its name and its
// folder.
bool IsListFile(const ContainerEntry& entry) {
  std::string key = ContainerKey(SplitDosPath(entry.DosPath));
  return key.size() > 4 && key.compare(key.size() - 4, 4, ".LST") == 0;
}

std::string Names(const std::vector<const ContainerEntry*>& entries) {
  std::string names;
  for (const ContainerEntry* entry : entries) names += (names.empty() ? "" : ", ") + entry->Utf8Path;
  return names;
}

// The list files asked for: all of them, or those the choice names (by the
// whole path inside, or by the file's name alone).
std::vector<const ContainerEntry*> ListFiles(const ContainerVolume& volume, const std::string& choice) {
  std::vector<std::string> wanted = SplitDosPath(Utf8ToSjis(choice));
  std::string wantedKey = ContainerKey(wanted);
  std::vector<const ContainerEntry*> lists;
  for (const ContainerEntry* entry : volume.Files()) {
    std::vector<std::string> components = SplitDosPath(entry->DosPath);
    // A choice is not held to the .LST ending. One of a single component, such as A.LST, matches
    // that name in any folder; one with a folder, such as PI/A.LST, must match the whole path.
    bool chosen = choice.empty() ? IsListFile(*entry)
                                 : ContainerKey(components) == wantedKey ||
                                       (wanted.size() == 1 && ContainerKey({components.back()}) == wantedKey);
    if (chosen) lists.push_back(entry);
  }
  return lists;
}

// A name the program's command line can carry: no byte up to a blank.
bool FitsCommandLine(std::string_view name) {
  for (char c : name) {
    // Without the cast, Shift-JIS bytes such as 83h would be negative where char is signed, and
    // would be refused as blanks.
    if (static_cast<unsigned char>(c) <= 0x20) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ContainerListFiles(const ContainerVolume& volume) {
  std::vector<std::string> paths;
  for (const ContainerEntry* entry : ListFiles(volume, "")) paths.push_back(entry->Utf8Path);
  return paths;
}

int ChooseContainerList(const ContainerVolume& volume, const std::string& choice, ContainerList& list,
                        std::string& message) {
  std::vector<const ContainerEntry*> lists = ListFiles(volume, choice);
  if (lists.empty() && choice.empty()) {
    message = volume.Name() + " holds no list file (*.lst); see what it holds with pitool check " + volume.Name();
    return 255;
  }
  if (lists.empty()) {
    // Searched again without the choice, so that the message can name the list files that are
    // there.
    std::vector<const ContainerEntry*> all = ListFiles(volume, "");
    message = volume.Name() + " holds no list file " + choice +
              (all.empty() ? std::string() : " (it holds " + Names(all) + ")");
    return 255;
  }
  // A choice can end here too, when its bare name occurs in two folders; the message gives whole
  // paths, which tell them apart.
  if (lists.size() > 1) {
    message = volume.Name() + " holds " + std::to_string(lists.size()) + " list files: " + Names(lists) +
              "; choose one with --list NAME";
    return 2;
  }
  std::vector<std::string> components = SplitDosPath(lists[0]->DosPath);
  // Only the name is checked, since the folder is handed on separately and may contain blanks.
  if (!FitsCommandLine(components.back())) {
    message = volume.Name() + ": the list file " + lists[0]->Utf8Path + " has a blank in its name";
    return 255;
  }
  // The name is taken before pop_back removes it, which leaves just the folders; a list at the
  // container's root gets an empty Folder.
  list.Name = components.back();
  components.pop_back();
  list.Folder = components;
  return 0;
}
