// Qt's image handler for Pi pictures: tells them by their header, gives
// their size, format and comment before the pixels, and reads them whole.
#pragma once

#include <QImageIOHandler>

#include "host/qt/qt_device.h"

class PiImageHandler final : public QImageIOHandler {
 public:
  bool canRead() const override;
  bool read(QImage* image) override;
  QVariant option(ImageOption option) const override;
  bool supportsOption(ImageOption option) const override;

  // Whether the device's next bytes are a Pi picture's header
  // (LooksLikePiHeader), looked at without reading them.
  static bool CanRead(QIODevice* device);
  // Why the last read failed, in the codec's words where it refused.
  QString Problem() const { return problem_; }

 private:
  // Reads the header at the first call; false, with problem_, when the
  // codec refuses it.
  bool HeaderRead() const;

  // The header is read at the first question that needs it, also from the
  // const ones (option), and kept for read.
  mutable QtPiFile file_;
  mutable QString problem_;
  bool done_ = false;  // read has run: a file holds one picture
};
