// Whether a file is a Pi picture, told from its first bytes alone: the one
// test behind every content check (the Qt plugin's canRead, and the MIME
// magic and the gdk-pixbuf signature, which express what of it they can).
#pragma once

#include <cstddef>
#include <cstdint>

// True when the bytes, a file's first `size` bytes (only the first
// PiLargestFirstRead count), begin with a header the decoder accepts and
// every Pi writer writes: "Pi", a comment ended by its 1Ah before the first
// 00h (the Filler's end, where the decoder's scan stops), Planes 4, a width
// of 8 to 1280, a height of at least 1, and the extension and palette
// within the bytes. Text never holds the 1Ah and the 00h; a file the
// decoder would refuse is no picture to offer.
bool LooksLikePiHeader(const std::uint8_t* bytes, std::size_t size);
// False while more bytes after the first `size` could still change what
// LooksLikePiHeader says: the header is not complete in them, and they are
// fewer than PiLargestFirstRead.
bool PiHeaderDecided(const std::uint8_t* bytes, std::size_t size);
