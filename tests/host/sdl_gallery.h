// A small picture collection made by code, for the window tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GalleryPicture {
  int Width = 0, Height = 0;
  std::uint8_t Palette[48] = {};
  std::vector<std::uint8_t> Pixels;  // colour indices, line after line
};

// The simplest Pi file of a picture: the opening pair (the picture's first
// two pixels, which fill the lines above it), the first pair copied from the
// line above, then every other pair spelled out in one colour run. The width
// must be even.
std::string LiteralPiFile(const GalleryPicture& picture);

// 640x400 pictures: the menu background and two items.
GalleryPicture BackgroundPicture();
GalleryPicture StripesPicture();
GalleryPicture RingsPicture();

// Writes gallery.lst (two menu items), their pictures, menu.pi and pxa.hlp
// into folder.
void WriteGallery(const std::string& folder);

// The gallery twice under root: root/headless, where the headless host has
// run `script` (saved as root/script.txt) and kept its snapshots, and
// root/window, for a window to show the same. The headless run's exit code.
int SnapGalleryHeadless(const std::string& pxavu, const std::string& root, const std::string& script);
