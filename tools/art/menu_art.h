// The menu background and the document placeholder: drawn for the demo
// collection and for any folder made into a gallery.
#pragma once

#include <string_view>

#include "art/canvas.h"

// A 640x400 background: title in the top 80 lines, the five buttons at
// x 464..623, y 32..63, a light label strip at text line 4 from column 5,
// palette entries 0..7 the eight basic colours for the thumbnails.
Canvas DrawMenuBackground(std::string_view utf8Title, std::string_view utf8Subtitle);
// The 128x80 placeholder shown for items that have only a document, in the
// background's palette.
Canvas DrawDocumentPlaceholder();
