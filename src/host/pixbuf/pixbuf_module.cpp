// The gdk-pixbuf loader module for Pi pictures: the format's description and
// the module's entry points, over PixbufLoad.
#include <cstdint>

#include "host/pixbuf/pixbuf_file.h"
#include "host/pixbuf/pixbuf_load.h"

namespace {

// The returned load is the context that gdk-pixbuf hands back to LoadIncrement and StopLoad; the
// error argument is never filled in here.
gpointer BeginLoad(GdkPixbufModuleSizeFunc sizeFunc, GdkPixbufModulePreparedFunc preparedFunc,
                   GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData, GError**) {
  return PixbufLoadBegin(sizeFunc, preparedFunc, updatedFunc, userData);
}

gboolean LoadIncrement(gpointer context, const guchar* bytes, guint size, GError** error) {
  return PixbufLoadFeed(*static_cast<PixbufLoad*>(context), bytes, size, error);
}

// The load is freed whether or not finishing succeeded, so the result is kept first and context is
// dead after this call.
gboolean StopLoad(gpointer context, GError** error) {
  auto* load = static_cast<PixbufLoad*>(context);
  bool ok = PixbufLoadFinish(*load, error);
  PixbufLoadFree(load);
  return ok;
}

GdkPixbuf* Load(FILE* file, GError** error) { return PixbufLoadFile(file, error); }

// The header as far as fixed places tell it (gdk-pixbuf chooses by the MIME
// type, and so by data/pxavu-mime.xml's magic, where it sniffs through GIO,
// as Debian's does; these patterns serve where it does not): an empty
// comment, whose 1Ah and the Filler's 00h follow the signature with Planes
// 04h four bytes on; and, less sure, the same bytes anywhere in the first
// bytes, after a comment. Text never holds a 1Ah and a 00h, so it matches
// neither.
GdkPixbufModulePattern Signature[] = {
    {const_cast<char*>("Pi\x1a" "zxxx\x04"), const_cast<char*>("   zxxx "), 100},
    {const_cast<char*>("*\x1a" "zxxx\x04"), const_cast<char*>("* zxxx "), 20},
    {nullptr, nullptr, 0},
};
const gchar* MimeTypes[] = {"image/x-pi", nullptr};
const gchar* Extensions[] = {"pi", nullptr};

}  // namespace

extern "C" {

G_MODULE_EXPORT void fill_vtable(GdkPixbufModule* module) {
  module->load = Load;
  module->begin_load = BeginLoad;
  module->stop_load = StopLoad;
  module->load_increment = LoadIncrement;
}

G_MODULE_EXPORT void fill_info(GdkPixbufFormat* info) {
  info->name = const_cast<gchar*>("pi");
  info->signature = Signature;
  info->description = const_cast<gchar*>("Pi picture");
  info->mime_types = const_cast<gchar**>(MimeTypes);
  info->extensions = const_cast<gchar**>(Extensions);
  // With no flags the format is offered for reading only.
  info->flags = 0;
}

}  // extern "C"
