// canRead decides by the header, never by the name; files the codec
// refuses fail to read, with the codec's reason in the plugin's warning,
// and a file cut short gives no image at all.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "pi/pi_test_streams.h"
#include "qt/qt_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Starts from a 64 x 64 header and lets the caller spoil one field before it is turned into bytes;
// a null change keeps it as it is. The zeros after it keep the file from ending with its header.
Bytes Header(void (*change)(PiTestHeader&)) {
  PiTestHeader header;
  header.Width = 64;
  header.Height = 64;
  if (change != nullptr) change(header);
  Bytes bytes = PiTestHeaderBytes(header);
  bytes.insert(bytes.end(), 64, 0x00);
  return bytes;
}

TEST_F(QtPluginTest, CanReadLooksAtTheHeader) {
  Bytes picture = FileBytes(MakePi("picture", PatternImage(32, 16, [](int x, int y) { return x + y; })));
  Bytes pizza = Text("Pizza recipe\nTomatoes, mozzarella, basil.\n");
  // Like the pizza text, this begins with the letters "Pi" but holds no 0x1A byte, so those two
  // letters alone must not be enough for canRead.
  Bytes binary{'P', 'i', 0x01, 0x02, 0x03, 0x00, 0x04};
  binary.resize(400, 0x55);
  // The picture and the text each come with and without the .pi suffix, so a decision made by name
  // would fail one of each pair.
  struct Case {
    const char* Name;
    Bytes File;
    bool Picture;
  } cases[] = {
      {"picture.pi", picture, true},
      {"unnamed", picture, true},
      {"pizza", pizza, false},
      {"pizza.pi", pizza, false},
      {"binary.pi", binary, false},
      {"planes8.pi", Header([](PiTestHeader& h) { h.Planes = 8; }), false},
  };
  for (const Case& c : cases) {
    WriteFile(PathOf(c.Name), c.File);
    QImageReader fromFile(QString::fromStdString(PathOf(c.Name)));
    EXPECT_EQ(fromFile.canRead(), c.Picture) << c.Name;
    QByteArray array(reinterpret_cast<const char*>(c.File.data()), static_cast<int>(c.File.size()));
    QBuffer buffer(&array);
    buffer.open(QIODevice::ReadOnly);
    // A buffer has no file name and no format is given, so the content alone must decide.
    QImageReader fromMemory(&buffer);
    EXPECT_EQ(fromMemory.canRead(), c.Picture) << c.Name;
    EXPECT_EQ(fromMemory.format(), c.Picture ? "pi" : "") << c.Name;
  }
}

TEST_F(QtPluginTest, RefusalsGiveTheCodecsReasonAndNoImage) {
  Bytes made = FileBytes(MakePi("whole", PatternImage(64, 40, [](int x, int y) { return (x * 3 + y * 5) % 16; })));
  // Half of the file keeps the header whole and ends among the pixels, unlike the case that ends
  // inside its header.
  Bytes cutShort(made.begin(), made.begin() + static_cast<long>(made.size() / 2));
  Bytes noFiller = Text("Pi");
  // No 0x1A byte ever ends the comment here, so the header seems to run on through all 60002
  // bytes.
  noFiller.insert(noFiller.end(), 60000, 'x');
  struct Case {
    const char* Name;
    Bytes File;
    const char* Reason;
  } cases[] = {
      {"eight planes", Header([](PiTestHeader& h) { h.Planes = 8; }), "not a sixteen-colour picture"},
      {"width 7", Header([](PiTestHeader& h) { h.Width = 7; }), "its size is outside"},
      {"width 1281", Header([](PiTestHeader& h) { h.Width = 1281; }), "its size is outside"},
      {"height 0", Header([](PiTestHeader& h) { h.Height = 0; }), "its size is outside"},
      {"not Pi", Text("GIF89a"), "not a Pi file"},
      {"header past the first read", noFiller, "its header is too long"},
      {"ends inside its header", Text("Pi\x1a"), "the file ends inside its header"},
      {"cut short", cutShort, "the file is cut short: it ends after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QByteArray array(reinterpret_cast<const char*>(c.File.data()), static_cast<int>(c.File.size()));
    QBuffer buffer(&array);
    buffer.open(QIODevice::ReadOnly);
    // Asked for "pi", as a program does for a file called *.pi.
    QImageReader reader(&buffer, "pi");
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    // The two images share their pixels until one is written to; a write through image detaches
    // it, so this one stays green and shows the change.
    const QImage before = image;
    EXPECT_FALSE(reader.read(&image));
    EXPECT_TRUE(image == before);
    EXPECT_EQ(reader.error(), QImageReader::InvalidDataError);
    // Taking the warnings in each round empties the list, so each case must give exactly one of
    // its own. The ASSERT also keeps warnings[0] from being read when there is none.
    QStringList warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(c.Reason)) << warnings[0].toStdString();
  }
}

TEST_F(QtPluginTest, ADeviceThatFailsGivesNoImage) {
  Bytes made = FileBytes(MakePi("failing", PatternImage(640, 400, [](int x, int y) { return (x ^ y) % 16; })));
  // 0 fails on the very first read. With 40 the first piece, up to 4096 bytes, still arrives and
  // the read after it fails; the last value fails around the middle of the file.
  for (std::size_t failAt : {std::size_t{0}, std::size_t{40}, made.size() / 2}) {
    TrickleDevice device(made, 4096, failAt);
    QImageReader reader(&device, "pi");
    EXPECT_TRUE(reader.read().isNull()) << failAt;
    QStringList warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1) << failAt;
    EXPECT_TRUE(warnings[0].contains("cannot read the file: the line went down")) << warnings[0].toStdString();
  }
}

}  // namespace
