// libFuzzer target: arbitrary bytes as a file through the Qt plugin's
// handler on a QBuffer, as Qt's image reader drives it: canRead, the size,
// then read. Checks what a viewer relies on: canRead says what the header
// test says, a picture comes as Indexed8 of its header's size with sixteen
// colours and no index past them, and a refused file leaves the image as
// it was.
#include <QBuffer>
#include <QImage>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

#include "host/memory/memory_decode.h"
#include "host/qt/qt_handler.h"
#include "pi/pi_sniff.h"

namespace {

// Pictures larger than this take long under the sanitizers and reach no
// code that smaller ones do not; the tests read such sizes.
constexpr std::uint64_t MaxPixels = 65536;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IndicesWithinTheColours(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const uchar* line = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] >= 16) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("pxavu.pi.warning=false"));
    return true;
  }();
  (void)quiet;
  PiHeader header;
  std::size_t first = size < MemoryFirstReadBytes ? size : MemoryFirstReadBytes;
  if (PiReadHeader(data, first, header) == PiOk && std::uint64_t{header.Width} * header.Height > MaxPixels) return -1;
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  PiImageHandler handler;
  handler.setDevice(&buffer);
  Check(handler.canRead() == LooksLikePiHeader(data, size));
  QVariant sized = handler.option(QImageIOHandler::Size);
  QImage image;
  if (handler.read(&image)) {
    Check(image.format() == QImage::Format_Indexed8 && image.colorCount() == 16);
    Check(image.size() == sized.toSize() && image.width() == header.Width && image.height() == header.Height);
    Check(IndicesWithinTheColours(image));
  } else {
    Check(image.isNull() && !handler.Problem().isEmpty());
  }
  return 0;
}
