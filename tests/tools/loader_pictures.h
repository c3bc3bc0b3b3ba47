// The pictures that the tests of every image loader (the gdk-pixbuf module,
// the Qt plugin) read and compare with pitool decode: odd widths, a narrow
// tall one, the machine's large screen, one of more bytes than the codec's
// first read, the default palette, and a Shift-JIS comment with the aspect
// and position fields.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/pitool_fixture.h"

// Noise of all sixteen colours.
int NoisePattern(int x, int y);
// Flat areas, stripes and sprinkled noise: copies of every kind and colour runs.
int ScenePattern(int x, int y);

struct LoaderPicture {
  const char* Name;
  int Width, Height;  // as encoded
  int (*Colour)(int, int);
  std::vector<std::string> Options;  // of pitool encode
  int PatchedWidth;  // the encoder makes even widths only; the header is then changed to this
  std::string Comment;  // the comment's text, "" when none
  int FileWidth() const { return PatchedWidth != 0 ? PatchedWidth : Width; }
};
void PrintTo(const LoaderPicture& picture, std::ostream* out);

extern const std::vector<LoaderPicture> LoaderPictures;

// Makes the picture as NAME.pi in the test's folder; its path.
std::string MakeLoaderPicture(PitoolTest& test, const LoaderPicture& picture);
