// mkdemo FOLDER: draws the demo collection and writes it into FOLDER.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "mkdemo/collection.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdemo FOLDER\n");
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  if (error) {
    std::fprintf(stderr, "mkdemo: cannot make %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  return WriteDemoCollection(argv[1]) ? 0 : 1;
}
