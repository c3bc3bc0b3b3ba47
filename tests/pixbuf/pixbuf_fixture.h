// What the loader module's tests share: gdk-pixbuf set up once per process
// to find the built module (a loaders cache made by gdk-pixbuf-query-loaders
// in a temporary folder) and the Pi MIME type, the pixels of pictures as
// pitool decode gives them, and loads fed in pieces.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/pitool_fixture.h"

// Pixels as 8-bit RGB, three bytes a pixel, rows without padding.
struct RgbImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgb;
  bool operator==(const RgbImage&) const = default;
};

// What a GdkPixbufLoader reported while it was fed.
struct LoaderRun {
  GdkPixbuf* Pixbuf = nullptr;   // the loader's pixbuf (a reference of our own), or null
  GError* Error = nullptr;       // the first error of a write or of the close
  std::vector<std::string> Events;  // "size", "prepared", "updated y h" in order
  int RowsUpdatedBeforeClose = 0;
  ~LoaderRun();
};

class PixbufTest : public PitoolTest {
 public:
  static void SetUpTestSuite();
  // The environment prefix that lets a program of the system load the
  // module built with the sanitizers ("" otherwise).
  static std::string ChildPrefix();
  static std::string ModuleCache();

  // The pixels pitool decode gives for the file.
  RgbImage DecodedByPitool(const std::string& piPath);
  // Feeds the bytes to a loader for "pi" in pieces of the sizes `next` gives.
  LoaderRun Feed(const std::vector<std::uint8_t>& bytes, const std::function<std::size_t()>& next);
};

RgbImage PixelsOf(const GdkPixbuf* pixbuf);
