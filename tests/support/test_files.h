#pragma once

#include <QByteArray>
#include <QString>

namespace kestrane {

// The bytes of the file at `path`; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Writes `bytes` as the whole file at `path`, creating its folder; false when
// any of it could not be written.
bool writeFile(const QString& path, const QByteArray& bytes);

}  // namespace kestrane
