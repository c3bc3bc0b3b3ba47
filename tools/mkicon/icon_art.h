// The desktop icon: a small menu page (a button bar over four thumbnails,
// one highlighted) in sixteen colours, drawn at any size.
#pragma once

#include "art/canvas.h"

// Colour 0 is the transparent background around the rounded page.
inline constexpr int IconTransparent = 0;

Canvas DrawIcon(int size);
