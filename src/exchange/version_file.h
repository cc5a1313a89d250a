#pragma once

#include "platform/status.h"

#include <QString>

#include <functional>

namespace kestrane::exchange {

// The largest version file ("version.txt") read: a version and a few lines.
inline constexpr qint64 kMaxVersionFileBytes = 4096;

// The first line of a version file, without its leading and trailing blanks,
// read as Windows-1252 text. Fails, with a message naming the file, when it
// is not a regular file, holds more than kMaxVersionFileBytes or is not text
// (a byte 0 or another control character than a tab, a line break or a form
// feed, or a byte that Windows-1252 leaves without a character). The
// message names the file `shownPath`, or `path` when it is empty (a file
// received under another name than the one the user knows).
Result<QString> readVersionLine(const QString& path, const QString& shownPath = {});

// The check of a version file received for `shownPath` (see fetchIntoPlace):
// readVersionLine, the line going to `*line`.
std::function<Status(const QString&)> versionFileCheck(const QString& shownPath, QString* line);

}  // namespace kestrane::exchange
