/*
 * Collects one logging category's warnings in a process-wide list and turns pitool's output and a
 * QImage into the same IndexedPicture, so that tests can compare the two with ==. The message
 * handler appends to the list and TakeWarnings empties it, both under WarningsLock, so warnings
 * that one test leaves there reach the next caller. TrickleDevice feeds a reader its bytes in
 * limited pieces.
 */
#include "qt/qt_fixture.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

#include <cstdlib>
#include <mutex>

#include "machine/shown_colour.h"

namespace {

QMutex WarningsLock;
QStringList Warnings;
QtMessageHandler QtsOwn = nullptr;

void CatchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (context.category != nullptr && std::string(context.category) == "pxavu.pi") {
    QMutexLocker lock(&WarningsLock);
    Warnings.append(message);
    return;
  }
  QtsOwn(type, context, message);
}

}  // namespace

void QtPluginTest::SetUpTestSuite() {
  static std::once_flag once;
  // A second install would return CatchWarnings itself as the previous handler, and it would then
  // call itself without end.
  std::call_once(once, [] {
    // Read when Qt first looks for image plugins, which no test has done yet.
    setenv("QT_PLUGIN_PATH", PXAVU_QT_PLUGIN_DIR, 1);
    QtsOwn = qInstallMessageHandler(CatchWarnings);
  });
}

std::string QtPluginTest::ChildPrefix() {
  std::string runtime = PXAVU_ASAN_RUNTIME;
  return runtime.empty() ? "" : "env LD_PRELOAD=" + ShellQuoted(runtime) + " ASAN_OPTIONS=detect_leaks=0 ";
}

QStringList QtPluginTest::TakeWarnings() {
  QMutexLocker lock(&WarningsLock);
  QStringList taken = Warnings;
  Warnings.clear();
  return taken;
}

IndexedPicture QtPluginTest::DecodedByPitool(const std::string& piPath) {
  PngImage decoded = DecodedPng(piPath);
  IndexedPicture picture{static_cast<int>(decoded.Width), static_cast<int>(decoded.Height), decoded.Samples, {}};
  for (std::size_t at = 0; at + 2 < decoded.Palette.size(); at += 3) {
    const std::uint8_t* rgb = &decoded.Palette[at];
    picture.Colours.push_back(qRgb(ShownComponent(rgb[0]), ShownComponent(rgb[1]), ShownComponent(rgb[2])));
  }
  return picture;
}

IndexedPicture PictureOf(const QImage& image) {
  IndexedPicture picture;
  if (image.format() != QImage::Format_Indexed8) return picture;
  picture.Width = image.width();
  picture.Height = image.height();
  // Qt pads scan lines to a multiple of four bytes, so only the width is copied: 33 of 36 bytes
  // for a width of 33.
  for (int y = 0; y < image.height(); ++y) picture.Indices.insert(picture.Indices.end(), image.constScanLine(y), image.constScanLine(y) + image.width());
  const QVector<QRgb> table = image.colorTable();
  picture.Colours.assign(table.begin(), table.end());
  return picture;
}

TrickleDevice::TrickleDevice(std::vector<std::uint8_t> bytes, qint64 piece, std::size_t failAt)
    : bytes_(std::move(bytes)), piece_(piece), failAt_(failAt) {
  open(QIODevice::ReadOnly);
}

qint64 TrickleDevice::bytesAvailable() const {
  // The base class adds what it has buffered, which at_ has already passed.
  return static_cast<qint64>(bytes_.size() - at_) + QIODevice::bytesAvailable();
}

qint64 TrickleDevice::readData(char* data, qint64 size) {
  // Checked before the copy, so a read may run past failAt: with failAt 40, a first read of 4096
  // bytes succeeds and the next one fails.
  if (at_ >= failAt_) {
    setErrorString(QStringLiteral("the line went down"));
    return -1;
  }
  std::size_t count = static_cast<std::size_t>(std::min({size, piece_, static_cast<qint64>(bytes_.size() - at_)}));
  std::copy(bytes_.begin() + at_, bytes_.begin() + at_ + count, data);
  at_ += count;
  return static_cast<qint64>(count);
}
