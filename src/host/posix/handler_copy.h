// A file of the collection's container handed to a handler program: the
// program gets a copy in a private temporary folder (mode 0700), under the
// file's own name, which goes again when the copy does.
#pragma once

#include <string>

struct HandlerCopy {
  HandlerCopy() = default;
  HandlerCopy(const HandlerCopy&) = delete;
  HandlerCopy& operator=(const HandlerCopy&) = delete;
  ~HandlerCopy();  // removes the folder and what is in it

  std::string Folder;  // "" while there is no copy
  std::string File;    // the copy's host path
};
