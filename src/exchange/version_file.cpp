/*
 * Reads the first line of a small version file, refusing what is not a short plain text. The kind
 * and size of the file are tested before it is opened, its content after; each refusal gives a
 * message built in one place.
 */
#include "exchange/version_file.h"

#include "platform/windows1252.h"

#include <QFile>
#include <QFileInfo>

namespace kestrane::exchange {

namespace {

// No control character but tabs, line breaks and form feeds, once read as
// Windows-1252: the bytes that it leaves without a character read as
// control characters too.
bool isText(const QString& text) {
    for (const QChar ch : text) {
        if (ch.category() == QChar::Other_Control && ch != u'\t' && ch != u'\n' && ch != u'\r' && ch != u'\f') {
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
    // The link test stands apart because isFile follows a link to its target.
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
    // One byte more than allowed is asked for, so a file that grew since the size test is still
    // caught: 4096 bytes pass, 4097 do not.
    const QByteArray bytes = file.read(kMaxVersionFileBytes + 1);
    if (bytes.size() > kMaxVersionFileBytes) {
        return refused(QStringLiteral("dépasse %1 octets").arg(kMaxVersionFileBytes));
    }
    const QString text = platform::fromWindows1252(bytes);
    if (!isText(text)) {
        return refused(QStringLiteral("n'est pas un fichier texte"));
    }
    // "1.2\r\nnotes" gives "1.2"; an empty file gives an empty line, not a failure.
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') {
        ++end;
    }
    return text.left(end).trimmed();
}

std::function<Status(const QString&)> versionFileCheck(const QString& shownPath, QString* line) {
    // `line` is kept as a pointer and must outlive the returned function; a failed check leaves
    // its target untouched.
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
