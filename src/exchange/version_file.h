#pragma once

#include "platform/status.h"

#include <QString>

namespace kestrane::exchange {

// The largest version file ("version.txt") read: a version and a few lines.
inline constexpr qint64 kMaxVersionFileBytes = 4096;

// The first line of a version file, without its leading and trailing blanks,
// read as Windows-1252 text. Fails, with a message naming the file, when it
// is not a regular file, holds more than kMaxVersionFileBytes or is not text
// (a byte 0 or another control character than a tab, a line break or a form
// feed).
Result<QString> readVersionLine(const QString& path);

}  // namespace kestrane::exchange
