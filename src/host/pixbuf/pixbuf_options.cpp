/*
 * Turns header fields into text attached to a pixbuf; the comment's text is cut from the bytes
 * passed in, the rest comes from the parsed header.
 */
#include "host/pixbuf/pixbuf_options.h"

#include <string>
#include <string_view>

#include "machine/sjis.h"

void SetPiOptions(GdkPixbuf* pixbuf, const PiHeader& header, const std::uint8_t* bytes) {
  if (header.CommentLength > 0) {
    std::string_view comment(reinterpret_cast<const char*>(bytes + header.CommentStart), header.CommentLength);
    // gdk-pixbuf copies the value, so the temporary string need only last for this call.
    gdk_pixbuf_set_option(pixbuf, "comment", SjisToUtf8(comment).c_str());
  }
  std::string aspect = std::to_string(header.Aspect[0]) + ":" + std::to_string(header.Aspect[1]);
  gdk_pixbuf_set_option(pixbuf, "aspect", aspect.c_str());
  if (header.HasPosition) {
    std::string position = std::to_string(header.PositionX) + "," + std::to_string(header.PositionY);
    gdk_pixbuf_set_option(pixbuf, "position", position.c_str());
  }
}
