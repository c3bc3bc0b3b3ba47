// The page has no libvips: a folder it catalogues keeps its pictures as they
// are, and only its Pi pictures are listed.
#include "pitool/pitool_module.h"
#include "pitool/pitool_session.h"

int ImportFolder(const FolderImport& request) {
  return Refuse(request.Folder, "importing pictures needs libvips, which the browser version does not have");
}
