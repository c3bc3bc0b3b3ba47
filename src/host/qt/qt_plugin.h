// The Qt image-format plugin for Pi pictures: format "pi", MIME type
// image/x-pi, reading only.
#pragma once

#include <QImageIOPlugin>

class PiImagePlugin final : public QImageIOPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "pi.json")

 public:
  // Asked for "pi" (by name, as for a file called *.pi), the plugin reads;
  // asked to find a format, it reads what has a Pi header.
  Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
  QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};
