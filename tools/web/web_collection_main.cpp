// web_collection DIR LIST: what a published page takes of the collection in
// DIR with list file LIST: its title on the first line, then the files the
// program reads, one a line, relative to DIR (tools/build-web packs those).
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "web/collection_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: web_collection DIR LIST\n");
    return 2;
  }
  std::filesystem::path folder = std::filesystem::absolute(argv[1]).lexically_normal();
  if (chdir(argv[1]) != 0) {
    std::fprintf(stderr, "web_collection: cannot enter %s\n", argv[1]);
    return 1;
  }
  std::string name = (folder.has_filename() ? folder : folder.parent_path()).filename().string();
  CollectionContents contents;
  std::string reason;
  if (!ReadCollectionContents(argv[2], name, contents, reason)) {
    std::fprintf(stderr, "web_collection: %s\n", reason.c_str());
    return 1;
  }
  std::printf("%s\n", contents.Title.c_str());
  for (const std::string& file : contents.Files) std::printf("%s\n", file.c_str());
  return 0;
}
