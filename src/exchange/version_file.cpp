#include "exchange/version_file.h"

#include "platform/windows1252.h"

#include <QFile>
#include <QFileInfo>

namespace kestrane::exchange {

namespace {

bool isText(const QByteArray& bytes) {
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20 && code != '\t' && code != '\n' && code != '\r' && code != '\f') {
            return false;
        }
        if (code == 0x7F) {
            return false;
        }
    }
    return true;
}

Status refused(const QString& path, const QString& reason) {
    return Status::failure(QStringLiteral("Le fichier %1 %2 : il n'a pas été lu.").arg(path, reason));
}

}  // namespace

Result<QString> readVersionLine(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink() || !info.isFile()) {
        return refused(path, QStringLiteral("n'est pas un fichier ordinaire"));
    }
    if (info.size() > kMaxVersionFileBytes) {
        return refused(path, QStringLiteral("dépasse %1 octets").arg(kMaxVersionFileBytes));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refused(path, QStringLiteral("ne peut pas être ouvert"));
    }
    const QByteArray bytes = file.read(kMaxVersionFileBytes + 1);
    if (bytes.size() > kMaxVersionFileBytes) {
        return refused(path, QStringLiteral("dépasse %1 octets").arg(kMaxVersionFileBytes));
    }
    if (!isText(bytes)) {
        return refused(path, QStringLiteral("n'est pas un fichier texte"));
    }
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
        ++end;
    }
    return platform::fromWindows1252(bytes.left(end)).trimmed();
}

}  // namespace kestrane::exchange
