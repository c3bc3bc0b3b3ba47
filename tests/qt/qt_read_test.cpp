// QImageReader through the plugin gives exactly the pictures of pitool
// decode, from files, memory and sequential devices, with the size, format
// and comment known before the pixels.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "pi/pi_format.h"
#include "pi/pi_test_streams.h"
#include "qt/qt_fixture.h"
#include "tools/loader_pictures.h"

namespace {

const std::string SjisComment = "ピクセル画の試験 (test)";

class QtPixelsTest : public QtPluginTest, public ::testing::WithParamInterface<LoaderPicture> {};

TEST_P(QtPixelsTest, ReaderGivesThePictureOfPitoolDecode) {
  const LoaderPicture& c = GetParam();
  std::string pi = MakeLoaderPicture(*this, c);
  IndexedPicture expected = DecodedByPitool(pi);
  QImageReader reader(QString::fromStdString(pi));
  // Known from the header, before the pixels.
  EXPECT_TRUE(reader.canRead());
  EXPECT_EQ(reader.format(), "pi");
  EXPECT_EQ(reader.size(), QSize(c.FileWidth(), c.Height));
  EXPECT_EQ(reader.imageFormat(), QImage::Format_Indexed8);
  EXPECT_EQ(reader.text("Description").toStdString(), c.Comment);
  QImage image = reader.read();
  ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(image.format(), QImage::Format_Indexed8);
  EXPECT_EQ(image.colorCount(), 16);
  EXPECT_TRUE(PictureOf(image) == expected);
  EXPECT_EQ(image.text("Description").toStdString(), c.Comment);
  EXPECT_TRUE(TakeWarnings().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pictures, QtPixelsTest, ::testing::ValuesIn(LoaderPictures),
                         [](const auto& info) { return std::string(info.param.Name); });

// 1280 x 65535, the largest the codec takes: a first line of colour runs,
// then every other line copied from the one above, in one length code.
std::vector<std::uint8_t> LargestPicture() {
  PiTestHeader header;
  header.Width = PiMaxWidth;
  header.Height = 65535;
  for (int i = 0; i < 48; ++i) header.Palette[i] = static_cast<std::uint8_t>(i * 0x35);
  PiTestStream stream = NewPiTestStream();
  PutOpeningPair(stream, 1, 2);
  PutPositionCode(stream, 0);
  PutLengthCode(stream, 1);
  std::vector<int> line;
  for (int x = 2; x < PiMaxWidth; ++x) line.push_back(NoisePattern(x, 0) & 15);
  PutColourRun(stream, 0, line);
  PutPositionCode(stream, 1);
  PutLengthCode(stream, std::uint64_t{PiMaxWidth} * 65535 / 2 - PiMaxWidth / 2);
  std::vector<std::uint8_t> bytes = PiTestFile(header, stream);
  bytes.insert(bytes.end(), 8, 0);
  return bytes;
}

TEST_F(QtPluginTest, TheLargestPicture) {
  std::string pi = PathOf("largest.pi");
  WriteFile(pi, LargestPicture());
  IndexedPicture expected = DecodedByPitool(pi);
  ASSERT_EQ(expected.Height, 65535);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
  // Qt 6 holds images to the program's allocation limit (128 MB unless the
  // program sets another), counted at four bytes a pixel: 335 MB here.
  EXPECT_TRUE(QImageReader(QString::fromStdString(pi)).read().isNull());
  EXPECT_TRUE(TakeWarnings().join("\n").contains("over Qt's image allocation limit of 128 MB"));
  int limit = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(400);
#endif
  QImageReader reader(QString::fromStdString(pi));
  QImage image = reader.read();
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
  QImageReader::setAllocationLimit(limit);
#endif
  ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString() << TakeWarnings().join("\n").toStdString();
  EXPECT_TRUE(PictureOf(image) == expected);
}

// The same picture from a file, from memory and from a sequential device
// that gives a few bytes at a time; found by content alone (no name, no
// format given) and named as "pi".
TEST_F(QtPluginTest, EveryDeviceGivesThePicture) {
  std::string pi = MakePi("devices", PatternImage(640, 400, NoisePattern), {"--comment", SjisComment});
  std::vector<std::uint8_t> bytes = FileBytes(pi);
  IndexedPicture expected = DecodedByPitool(pi);
  QByteArray array(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
  for (const char* format : {"", "pi"}) {
    SCOPED_TRACE(std::string("format '") + format + "'");
    QBuffer buffer(&array);
    buffer.open(QIODevice::ReadOnly);
    QImageReader fromMemory(&buffer, format);
    EXPECT_TRUE(PictureOf(fromMemory.read()) == expected) << fromMemory.errorString().toStdString();
    for (qint64 piece : {1, 7, 4096}) {
      TrickleDevice device(bytes, piece);
      QImageReader fromDevice(&device, format);
      EXPECT_EQ(fromDevice.size(), QSize(640, 400)) << piece;
      QImage image = fromDevice.read();
      EXPECT_TRUE(PictureOf(image) == expected) << piece << ": " << fromDevice.errorString().toStdString();
      EXPECT_EQ(image.text("Description").toStdString(), SjisComment);
    }
  }
  EXPECT_TRUE(TakeWarnings().isEmpty());
}

TEST_F(QtPluginTest, QtKnowsTheFormat) {
  EXPECT_TRUE(QImageReader::supportedMimeTypes().contains("image/x-pi"));
  EXPECT_TRUE(QImageReader::supportedImageFormats().contains("pi"));
  EXPECT_TRUE(QImageReader::imageFormatsForMimeType("image/x-pi").contains("pi"));
}

}  // namespace
