/*
 * Fills a QtPiFile from a device in two stages: enough bytes for the header, then up to the
 * longest stream the header's dimensions allow. Both stages append to one buffer through the same
 * loop, so the second goes on where the first stopped, and it needs a header that was accepted.
 */
#include "host/qt/qt_device.h"

#include "host/memory/memory_decode.h"
#include "pi/pi_result_text.h"

namespace {

constexpr std::size_t PieceBytes = 65536;

// Reads until Bytes holds `limit` bytes or the device gives no more; false
// when it fails.
bool ReadUpTo(QIODevice* device, QtPiFile& file, std::size_t limit) {
  while (!file.Ended && file.Bytes.size() < limit) {
    std::size_t have = file.Bytes.size();
    // The last piece is cut to the limit: with 65536 of 100000 bytes held, it asks for 34464.
    std::size_t piece = limit - have < PieceBytes ? limit - have : PieceBytes;
    file.Bytes.resize(have + piece);
    qint64 got = device->read(reinterpret_cast<char*>(file.Bytes.data() + have), static_cast<qint64>(piece));
    // Drops the room the read did not fill; after a failure the buffer is back at its old size.
    file.Bytes.resize(have + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got < 0) {
      file.Problem = QStringLiteral("cannot read the file: ") + device->errorString();
      return false;
    }
    if (got == 0) file.Ended = true;
  }
  return true;
}

QString HeaderProblem(const QtPiFile& file) {
  // A header the bytes do not complete, where the device ended first.
  if (file.HeaderResult == PiHeaderTooLong && file.Ended && file.Bytes.size() < MemoryFirstReadBytes)
    return QStringLiteral("the file ends inside its header");
  return QString::fromStdString(PiResultText(file.HeaderResult));
}

}  // namespace

bool ReadPiHeader(QIODevice* device, QtPiFile& file) {
  if (!file.HeaderTried) {
    // Set before reading, so a failed read is not tried again: HeaderResult keeps its initial
    // refusal.
    file.HeaderTried = true;
    if (!ReadUpTo(device, file, MemoryFirstReadBytes)) return false;
    std::size_t size = file.Bytes.size() < MemoryFirstReadBytes ? file.Bytes.size() : MemoryFirstReadBytes;
    file.HeaderResult = PiReadHeader(file.Bytes.data(), size, file.Header);
    if (file.HeaderResult != PiOk) file.Problem = HeaderProblem(file);
  }
  return file.HeaderResult == PiOk;
}

bool ReadPiRest(QIODevice* device, QtPiFile& file) {
  std::uint64_t limit = file.Header.StreamStart + PiLongestStream(file.Header.Width, file.Header.Height);
  // The first read may already hold more than the picture can use; the surplus is cut off.
  if (file.Bytes.size() >= limit) {
    file.Bytes.resize(static_cast<std::size_t>(limit));
    return true;
  }
  return ReadUpTo(device, file, static_cast<std::size_t>(limit));
}
