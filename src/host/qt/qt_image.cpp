/*
 * Turns a Pi file's bytes into an indexed QImage with its palette and comment. DecodePiImage
 * allocates the picture and starts the decoder, which hands groups of lines to TakeGroup; an
 * ImageSink carries the target, the byte counts and the lines done between the two. The caller's
 * image is assigned only once all lines have arrived, so a refused or short file leaves it as it
 * was.
 */
#include "host/qt/qt_image.h"

#include <QImageReader>

#include <string_view>
#include <vector>

#include "host/memory/memory_decode.h"
#include "machine/shown_colour.h"
#include "machine/sjis.h"
#include "pi/pi_result_text.h"

namespace {

struct ImageSink {
  QImage* Image = nullptr;
  std::size_t Available = 0;
  bool Whole = false;
  std::uint64_t BytesUsed = 0;  // set by the decoder before each group
  int LinesDone = 0;
};

// Copies the group's lines when the bytes decide them; an undecided group
// ends the decoding (true), as does the picture's last line.
bool TakeGroup(CodecWorkArea& area, void* context) {
  auto& sink = *static_cast<ImageSink*>(context);
  // Stopping here leaves LinesDone below the height, which is how DecodePiImage notices a file
  // that was cut short.
  if (!GroupIsExact(area, sink.BytesUsed, sink.Available, sink.Whole)) return true;
  // A group is four lines, but the last may be shorter: with 2 lines left only 2 are copied, so no
  // row past the image is written.
  int lines = area.LinesLeft < 4 ? area.LinesLeft : 4;
  const std::uint8_t* line = area.PixelBuffer + area.AreaStart;
  for (int row = 0; row < lines; ++row, line += area.Width) {
    // QImage pads its lines to 32 bits, so each row's start is asked for, while the decoder's
    // lines lie exactly Width bytes apart.
    uchar* pixels = sink.Image->scanLine(sink.LinesDone + row);
    for (int x = 0; x < area.Width; ++x) pixels[x] = line[x] >> 4;  // the pixels hold colour x 16
  }
  sink.LinesDone += lines;
  area.LinesLeft = static_cast<std::uint16_t>(area.LinesLeft - lines);
  return area.LinesLeft == 0;
}

QVector<QRgb> ColourTable(const std::uint8_t* palette) {
  QVector<QRgb> colours;
  for (int entry = 0; entry < 16; ++entry) {
    // Three bytes an entry, red first: entry 5 is at bytes 15 to 17.
    const std::uint8_t* rgb = palette + 3 * entry;
    colours.append(qRgb(ShownComponent(rgb[0]), ShownComponent(rgb[1]), ShownComponent(rgb[2])));
  }
  return colours;
}

// Qt 6 refuses images over the program's allocation limit, which it counts
// at four bytes a pixel whatever the format.
bool AllocateImage(QSize size, QImage& image, QString& problem) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
  if (QImageIOHandler::allocateImage(size, QImage::Format_Indexed8, &image)) return true;
  int limit = QImageReader::allocationLimit();
  // Computed in 64 bits, as the products can pass the range of int. At a limit of 128, 8192 x 4096
  // comes to exactly 134217728 bytes and is not over; a limit of 0 means none.
  if (limit > 0 && qint64{size.width()} * size.height() * 4 > qint64{limit} << 20) {
    problem = QStringLiteral("a %1 x %2 picture is over Qt's image allocation limit of %3 MB")
                  .arg(size.width()).arg(size.height()).arg(limit);
    return false;
  }
#else
  image = QImage(size, QImage::Format_Indexed8);
  if (!image.isNull()) return true;
#endif
  problem = QStringLiteral("not enough memory for a %1 x %2 picture").arg(size.width()).arg(size.height());
  return false;
}

}  // namespace

bool DecodePiImage(const QtPiFile& file, QImage& image, QString& problem) {
  int width = file.Header.Width, height = file.Header.Height;
  QImage picture;
  if (!AllocateImage(QSize(width, height), picture, problem)) return false;
  picture.setColorTable(ColourTable(file.Header.Palette));
  ImageSink sink;
  sink.Image = &picture;
  sink.Available = file.Bytes.size();
  sink.Whole = file.Ended;
  std::vector<std::uint8_t> work(MemoryWorkBytes);
  std::int16_t result = DecodeInMemory(file.Bytes.data(), file.Bytes.size(), work.data(),
                                       PiOutput{TakeGroup, &sink, &sink.BytesUsed});
  if (result != PiOk) {
    problem = QString::fromStdString(PiResultText(result));
    return false;
  }
  // The decoder can return PiOk although TakeGroup stopped it early, so the lines are counted as
  // well.
  if (sink.LinesDone < height) {
    problem = QStringLiteral("the file is cut short: it ends after %1 of its %2 lines").arg(sink.LinesDone).arg(height);
    return false;
  }
  QString comment = PiCommentText(file);
  if (!comment.isEmpty()) picture.setText(QStringLiteral("Description"), comment);
  image = picture;
  return true;
}

// Needs an accepted header, since the comment's start and length are taken from it as a range
// within Bytes.
QString PiCommentText(const QtPiFile& file) {
  std::string_view comment(reinterpret_cast<const char*>(file.Bytes.data() + file.Header.CommentStart),
                           file.Header.CommentLength);
  return QString::fromStdString(SjisToUtf8(comment));
}
