// What the host tests that look at pictures and run programs share: a
// temporary folder, whole files, PNG pictures as RGB bytes and a shell.
#pragma once

#include <png.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/temp_folder.h"

// A picture as rows of RGB bytes.
struct Rgb {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Bytes;
  std::uint32_t At(int x, int y) const {
    const std::uint8_t* p = &Bytes[(static_cast<std::size_t>(y) * Width + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
};

inline bool ReadPng(const std::string& path, Rgb& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  picture.Bytes.assign(PNG_IMAGE_SIZE(image), 0);
  picture.Width = static_cast<int>(image.width);
  picture.Height = static_cast<int>(image.height);
  return png_image_finish_read(&image, nullptr, picture.Bytes.data(), 0, nullptr) != 0;
}

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Runs a shell command; its exit code, or -1 when it did not exit.
inline int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
