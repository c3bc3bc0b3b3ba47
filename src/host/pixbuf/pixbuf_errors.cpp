/*
 * Each function fills the caller's GError in the GDK_PIXBUF_ERROR domain and returns nothing, so
 * the caller reports the failure itself; a null error is ignored by GLib.
 */
#include "host/pixbuf/pixbuf_errors.h"

#include <string>

#include "pi/pi_format.h"
#include "pi/pi_result_text.h"

void SetRefusalError(GError** error, std::int16_t result) {
  // Results other than these two, PiHeaderTooLong among them, count as damage to a Pi picture.
  bool notOurs = result == PiNotPi || result == PiNotSixteenColour;
  GdkPixbufError code = notOurs ? GDK_PIXBUF_ERROR_UNKNOWN_TYPE : GDK_PIXBUF_ERROR_CORRUPT_IMAGE;
  g_set_error(error, GDK_PIXBUF_ERROR, code, "Pi picture refused: %s", PiResultText(result).c_str());
}

void SetCutShortError(GError** error, unsigned lines, unsigned height) {
  // PixbufLoadFinish counts in whole groups of four, so 3 exact groups give 12 lines.
  g_set_error(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_CORRUPT_IMAGE,
              "Pi picture cut short: the file ends after %u of its %u lines", lines, height);
}

void SetNoMemoryError(GError** error, unsigned width, unsigned height) {
  g_set_error(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY,
              "not enough memory for a %u x %u Pi picture", width, height);
}

void SetNoSizeError(GError** error) {
  g_set_error_literal(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_FAILED, "no pixels of the Pi picture were asked for");
}
