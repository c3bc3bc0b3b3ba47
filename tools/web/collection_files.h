// What the program reads of a collection, found by the program's own list
// reader and file search: the files its list file names (pictures,
// documents, handled files, opening and logo pictures), the menu
// background, the document placeholder, the help and the cached menu pages,
// so that a page copies in or publishes those and nothing else; and the
// collection's title.
#pragma once

#include <string>
#include <vector>

struct CollectionContents {
  std::string Title;               // UTF-8
  std::vector<std::string> Files;  // host paths relative to the folder, the list file first
};

// Reads the list file listName (UTF-8) of the current folder; folderName is
// the title when the list gives none. False with the reason when the list
// file cannot be read. Resets the machine.
bool ReadCollectionContents(const std::string& listName, const std::string& folderName,
                            CollectionContents& contents, std::string& reason);

// The title of a collection: the list file's first comment line that is not
// a file marker (";PXAVU ..."), blanks trimmed, else the folder's name.
std::string CollectionTitle(const std::string& listBytes, const std::string& folderName);
