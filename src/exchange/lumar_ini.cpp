/*
 * Keeps the Internet settings file in memory as raw bytes and reads or changes the text of one
 * fixed-size record at a time. Records are numbered from 1; each holds its number in two bytes,
 * then a Windows-1252 text. Changes made by setText reach the disk only through write.
 */
#include "exchange/lumar_ini.h"

#include "platform/common_helpers.h"
#include "platform/file_replacement.h"
#include "platform/windows1252.h"

#include <QFile>
#include <QFileInfo>

namespace kestrane::exchange {

namespace {

constexpr qint64 kFileSize = qint64(LumarIni::kRecordCount) * LumarIni::kRecordSize;

Status unreadable(const QString& path, const QString& cause) {
    return Status::failure(
        QStringLiteral("Le fichier des paramètres Internet « %1 » ne peut pas être lu : %2.").arg(path, cause));
}

Status unwritable(const QString& path) {
    return Status::failure(QStringLiteral("Le fichier des paramètres Internet « %1 » ne peut pas être enregistré : "
                                          "le dossier est protégé en écriture ou le disque est plein.")
                               .arg(path));
}

}  // namespace

Result<LumarIni> LumarIni::read(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return LumarIni();
    }
    if (!info.isFile()) {
        return unreadable(path, QStringLiteral("ce n'est pas un fichier"));
    }
    // Only a longer file is refused. In a shorter one the absent records read as empty, and
    // setText adds them when needed.
    if (info.size() > kFileSize) {
        return unreadable(path, QStringLiteral("il est plus long que ses quatre enregistrements"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return unreadable(path, QStringLiteral("l'accès est refusé"));
    }
    QByteArray bytes = file.read(kFileSize);
    if (file.error() != QFileDevice::NoError) {
        return unreadable(path, QStringLiteral("la lecture a échoué"));
    }
    return LumarIni(std::move(bytes));
}

Status LumarIni::write(const QString& path) const {
    QString reason;
    return platform::replaceFileBytes(path, bytes_, reason, platform::FileReplacement::Access::OwnerOnly)
               ? Status::success()
               : unwritable(path);
}

QString LumarIni::text(int record) const {
    const qsizetype start = qsizetype(record - 1) * kRecordSize + 2;
    QByteArray raw = bytes_.mid(start, kTextSize);
    // Records added as zero bytes thus read as an empty text.
    const qsizetype end = raw.indexOf('\0');
    if (end >= 0) {
        raw.truncate(end);
    }
    return platform::sup_blancs(platform::fromWindows1252(raw));
}

void LumarIni::setText(int record, const QString& text) {
    const qsizetype start = qsizetype(record - 1) * kRecordSize;
    // Setting record 3 of an empty file also creates records 1 and 2, filled with zeros.
    if (bytes_.size() < start + kRecordSize) {
        bytes_.resize(start + kRecordSize, '\0');
    }
    QByteArray encoded = platform::toWindows1252(platform::sup_blancs(text).left(kTextSize));
    // Pads to the full width, so nothing of a longer earlier text remains in the record.
    encoded.resize(kTextSize, ' ');
    // Low byte first: record 3 is stored as 3, 0.
    bytes_[start] = static_cast<char>(record & 0xff);
    bytes_[start + 1] = static_cast<char>((record >> 8) & 0xff);
    bytes_.replace(start + 2, kTextSize, encoded);
}

}  // namespace kestrane::exchange
