// The Qt image-format plugin for Pi pictures: format "pi", MIME type
// image/x-pi, reading only.
#include <QImageIOPlugin>

#include "host/qt/qt_handler.h"

class PiImagePlugin final : public QImageIOPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "pi.json")

 public:
  // Asked for "pi" (by name, as for a file called *.pi), the plugin reads;
  // asked to find a format, it reads what has a Pi header.
  Capabilities capabilities(QIODevice* device, const QByteArray& format) const override {
    if (format == "pi") return CanRead;
    if (!format.isEmpty()) return {};
    return PiImageHandler::CanRead(device) ? CanRead : Capabilities{};
  }

  QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override {
    auto* handler = new PiImageHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArray("pi") : format);
    return handler;
  }
};

#include "qt_plugin.moc"
