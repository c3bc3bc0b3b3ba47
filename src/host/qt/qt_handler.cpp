#include "host/qt/qt_handler.h"

#include <QByteArray>
#include <QSize>
#include <QVariant>

#include "host/memory/memory_decode.h"
#include "host/qt/qt_image.h"
#include "host/qt/qt_log.h"
#include "pi/pi_sniff.h"

namespace {

// A sequential device may give a few more bytes at each look; the looks
// end once the header is decided, the device gives no more, or after so
// many that the copies each look makes stay bounded.
constexpr int MostLooks = 4096;

const std::uint8_t* Bytes(const QByteArray& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.constData()); }

}  // namespace

bool PiImageHandler::CanRead(QIODevice* device) {
  if (device == nullptr || !device->isReadable()) return false;
  QByteArray start;
  for (int look = 0; look < MostLooks; ++look) {
    QByteArray more = device->peek(static_cast<qint64>(MemoryFirstReadBytes));
    if (more.size() <= start.size()) break;
    start = more;
    if (PiHeaderDecided(Bytes(start), static_cast<std::size_t>(start.size()))) break;
  }
  return LooksLikePiHeader(Bytes(start), static_cast<std::size_t>(start.size()));
}

bool PiImageHandler::canRead() const {
  if (done_) return false;
  // Once the header is read, the device no longer holds the file's start.
  bool picture = file_.HeaderTried ? LooksLikePiHeader(file_.Bytes.data(), file_.Bytes.size()) : CanRead(device());
  if (picture) setFormat("pi");
  return picture;
}

bool PiImageHandler::HeaderRead() const {
  if (ReadPiHeader(device(), file_)) return true;
  problem_ = file_.Problem;
  return false;
}

bool PiImageHandler::read(QImage* image) {
  if (done_) {
    problem_ = QStringLiteral("the file holds one picture, which was read");
    return false;
  }
  done_ = true;
  bool ok = ReadPiHeader(device(), file_) && ReadPiRest(device(), file_);
  if (ok) {
    ok = DecodePiImage(file_, *image, problem_);
  } else {
    problem_ = file_.Problem;
  }
  if (!ok) qCWarning(PiLog, "Pi picture refused: %s", qUtf8Printable(problem_));
  return ok;
}

QVariant PiImageHandler::option(ImageOption option) const {
  if (!supportsOption(option) || !HeaderRead()) return {};
  switch (option) {
    case Size: return QSize(file_.Header.Width, file_.Header.Height);
    case ImageFormat: return QImage::Format_Indexed8;
    case Description: {
      // QImageReader takes "key: value" pairs, apart at blank lines, with
      // white space folded; the image's own text keeps the comment as it is.
      QString comment = PiCommentText(file_).simplified();
      return comment.isEmpty() ? QString() : QStringLiteral("Description: ") + comment;
    }
    default: return {};
  }
}

bool PiImageHandler::supportsOption(ImageOption option) const {
  return option == Size || option == ImageFormat || option == Description;
}
