/*
 * Matches Qt's request by name or header, then hands the device to a new handler that the caller
 * owns.
 */
#include "host/qt/qt_plugin.h"

#include "host/qt/qt_handler.h"

QImageIOPlugin::Capabilities PiImagePlugin::capabilities(QIODevice* device, const QByteArray& format) const {
  if (format == "pi") return CanRead;
  // Another format's name is refused without looking at the device.
  if (!format.isEmpty()) return {};
  return PiImageHandler::CanRead(device) ? CanRead : Capabilities{};
}

QImageIOHandler* PiImagePlugin::create(QIODevice* device, const QByteArray& format) const {
  auto* handler = new PiImageHandler;
  handler->setDevice(device);
  handler->setFormat(format.isEmpty() ? QByteArray("pi") : format);
  return handler;
}
