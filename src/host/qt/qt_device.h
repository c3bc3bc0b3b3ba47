// A Pi file read from a QIODevice of any kind (a file, memory, a pipe or a
// socket) into memory, in pieces of bounded size and never more than the
// picture can use.
#pragma once

#include <QIODevice>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pi/pi_format.h"

struct QtPiFile {
  std::vector<std::uint8_t> Bytes;  // the file's first bytes
  bool Ended = false;               // the device has nothing more: Bytes are the whole file
  bool HeaderTried = false;
  std::int16_t HeaderResult = PiHeaderTooLong;
  PiHeader Header;                  // valid when HeaderResult is PiOk
  QString Problem;                  // why the header or the reading failed
};

// Reads the codec's first read (or what the device has) and the header
// from it, once; true when the codec accepts the header. On a refusal,
// file.Problem says why in the codec's words.
bool ReadPiHeader(QIODevice* device, QtPiFile& file);
// Reads on to the most bytes the accepted header's picture can use
// (PiLongestStream after the header), or to the device's end; false with
// file.Problem when the device fails.
bool ReadPiRest(QIODevice* device, QtPiFile& file);
