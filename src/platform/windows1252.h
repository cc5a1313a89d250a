#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kestrane::platform {

// Decodes Windows-1252 bytes. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control characters of the same
// value, so that every byte string survives a decode/encode round trip.
QString fromWindows1252(QByteArrayView bytes);

// Encodes text as Windows-1252; a character the code page cannot hold becomes '?'.
QByteArray toWindows1252(QStringView text);

}  // namespace kestrane::platform
