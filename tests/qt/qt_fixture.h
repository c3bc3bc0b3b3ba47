// What the Qt plugin's tests share, for Qt 5 and Qt 6 alike: Qt set up once
// per process to find the built plugin (QT_PLUGIN_PATH) with the warnings
// of its logging category caught, and pictures as pitool decode gives them.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pitool_fixture.h"

// A picture as colour indices and the colour of each index.
struct IndexedPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Indices;  // row after row
  std::vector<QRgb> Colours;
  bool operator==(const IndexedPicture&) const = default;
};

class QtPluginTest : public PitoolTest {
 public:
  static void SetUpTestSuite();
  // The environment prefix that lets a program of the system load the
  // plugin built with the sanitizers ("" otherwise).
  static std::string ChildPrefix();
  // The plugin's warnings since the last call.
  static QStringList TakeWarnings();
  // What pitool decode gives for the file, each palette byte as the machine
  // shows it (ShownComponent, which leaves a shown component as it is).
  IndexedPicture DecodedByPitool(const std::string& piPath);
};

// The indices and colour table of an Indexed8 image (empty otherwise).
IndexedPicture PictureOf(const QImage& image);

// A sequential device that hands out its bytes a few at a time, as a pipe
// or a socket may; one made to fail gives an error once it has handed out
// `failAt` bytes.
class TrickleDevice final : public QIODevice {
 public:
  TrickleDevice(std::vector<std::uint8_t> bytes, qint64 piece, std::size_t failAt = SIZE_MAX);
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 size) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::vector<std::uint8_t> bytes_;
  qint64 piece_;
  std::size_t failAt_;
  std::size_t at_ = 0;
};
