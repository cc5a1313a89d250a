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

}  // namespace

Result<QString> readVersionLine(const QString& path, const QString& shownPath) {
    const auto refused = [&](const QString& reason) {
        return Status::failure(QStringLiteral("Le fichier %1 %2 : il n'a pas été lu.")
                                   .arg(shownPath.isEmpty() ? path : shownPath, reason));
    };
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink() || !info.isFile()) {
        return refused(QStringLiteral("n'est pas un fichier ordinaire"));
    }
    if (info.size() > kMaxVersionFileBytes) {
        return refused(QStringLiteral("dépasse %1 octets").arg(kMaxVersionFileBytes));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refused(QStringLiteral("ne peut pas être ouvert"));
    }
    const QByteArray bytes = file.read(kMaxVersionFileBytes + 1);
    if (bytes.size() > kMaxVersionFileBytes) {
        return refused(QStringLiteral("dépasse %1 octets").arg(kMaxVersionFileBytes));
    }
    if (!isText(bytes)) {
        return refused(QStringLiteral("n'est pas un fichier texte"));
    }
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
        ++end;
    }
    return platform::fromWindows1252(bytes.left(end)).trimmed();
}

std::function<Status(const QString&)> versionFileCheck(const QString& shownPath, QString* line) {
    return [shownPath, line](const QString& received) -> Status {
        Result<QString> read = readVersionLine(received, shownPath);
        if (!read) {
            return read.status();
        }
        *line = *read;
        return Status::success();
    };
}

}  // namespace kestrane::exchange
