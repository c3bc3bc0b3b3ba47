// gdk-pixbuf's `load`: a whole Pi file from a stream.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>

// Reads no more than the picture can use: the codec's first read until the
// header is known, then the header and the longest code stream the
// picture's size allows (PiLongestStream), about 65 MB for the largest.
GdkPixbuf* PixbufLoadFile(std::FILE* file, GError** error);
