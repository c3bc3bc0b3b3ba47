// The loader's failures as GdkPixbuf errors, worded with the codec's own
// words for its results.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>

// A header the codec refuses: UNKNOWN_TYPE for a file that is no
// sixteen-colour Pi picture, CORRUPT_IMAGE for the rest.
void SetRefusalError(GError** error, std::int16_t result);
// The file ends before line `lines` of the picture's `height`.
void SetCutShortError(GError** error, unsigned lines, unsigned height);
void SetNoMemoryError(GError** error, unsigned width, unsigned height);
// The size callback asked for a picture of no pixels.
void SetNoSizeError(GError** error);
