// The picture of a Pi file read into memory as a QImage: Format_Indexed8
// with the picture's sixteen colours, as the machine shows them.
#pragma once

#include <QImage>
#include <QImageIOHandler>
#include <QString>

#include "host/qt/qt_device.h"

// Decodes the file, whose header the codec has accepted, into `image`,
// which is left as it was on failure: false with `problem` when the codec
// refuses it, the bytes end before its last line is decided, or there is
// no memory (or, in Qt 6, more than QImageReader's allocation limit).
bool DecodePiImage(const QtPiFile& file, QImage& image, QString& problem);

// The comment as UTF-8 text, from its Shift-JIS bytes.
QString PiCommentText(const QtPiFile& file);
