// The page has no libvips: a folder it catalogues keeps its pictures as they
// are, and only its Pi pictures are listed.
#include "pitool/pitool_import.h"
#include "pitool/pitool_session.h"

int ImportFolder(const std::string& folder) {
  return Refuse(folder, "importing pictures needs libvips, which the browser version does not have");
}
