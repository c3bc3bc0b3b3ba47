// A Pi picture loaded for gdk-pixbuf, fed in pieces of any size. Every byte
// fed is kept; whenever enough new bytes have come, the picture is decoded
// again from the start over all of them (DecodePrefix), and the groups of
// four lines that have newly become exact are reported. The bytes kept grow
// by half between attempts, so the work stays linear in the file's size even
// when it comes one byte at a time, and no codec state lives between calls.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>  // with GDK_PIXBUF_ENABLE_BACKEND: the module interface

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pi/pi_format.h"

struct PixbufLoad {
  GdkPixbufModuleSizeFunc SizeFunc = nullptr;
  GdkPixbufModulePreparedFunc PreparedFunc = nullptr;
  GdkPixbufModuleUpdatedFunc UpdatedFunc = nullptr;
  gpointer UserData = nullptr;

  std::vector<std::uint8_t> Bytes;  // every byte fed, up to Limit
  std::size_t Limit = 0;            // the most bytes the picture can use
  std::size_t TriedAt = 0;          // Bytes.size() at the last decode attempt
  std::size_t HeaderTriedAt = 0;    // Bytes.size() when the header was last looked for
  bool HeaderRead = false;
  PiHeader Header;
  GdkPixbuf* Pixbuf = nullptr;      // made once the header is accepted
  std::uint32_t GroupsDone = 0;     // groups decoded exactly and reported
  bool Complete = false;
  bool Failed = false;              // an error was reported; later bytes are refused
  std::vector<std::uint8_t> Work;   // the codec's work buffer
};

// Null callbacks are not called.
PixbufLoad* PixbufLoadBegin(GdkPixbufModuleSizeFunc sizeFunc, GdkPixbufModulePreparedFunc preparedFunc,
                            GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData);
// Takes the next bytes; false with the error when the picture is refused.
bool PixbufLoadFeed(PixbufLoad& load, const std::uint8_t* bytes, std::size_t size, GError** error);
// True when further bytes can no longer change the picture.
bool PixbufLoadHasAll(const PixbufLoad& load);
// The file has ended: decodes what is left. False with the error when the
// picture is refused or cut short (the exact lines stay in the pixbuf).
bool PixbufLoadFinish(PixbufLoad& load, GError** error);
// Frees the load, the pixbuf's own reference with it.
void PixbufLoadFree(PixbufLoad* load);
