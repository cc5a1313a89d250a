/*
 * Reads and writes whole files for tests, turning a failure into an empty array or false.
 */
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrane {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    // Opening a file for writing does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace kestrane
