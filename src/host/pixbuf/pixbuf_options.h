// What the Pi header says besides the pixels, as pixbuf options:
//   "comment"  the Comment, converted from Shift-JIS to UTF-8 (when not empty)
//   "aspect"   the two Aspect bytes in file order as "A:B", decimal ("2:1"
//              asks for every line to be shown on two screen lines)
//   "position" the position record as "X,Y" (only when the file has one)
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>

#include "pi/pi_format.h"

void SetPiOptions(GdkPixbuf* pixbuf, const PiHeader& header, const std::uint8_t* bytes);
