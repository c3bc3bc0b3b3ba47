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

// A null mask makes both prefix bytes match exactly, 100 is the highest relevance, and the entry
// with a null prefix ends the table.
GdkPixbufModulePattern Signature[] = {
    {const_cast<char*>("Pi"), nullptr, 100},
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
