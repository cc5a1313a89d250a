#include "exchange/national_files.h"

#include "exchange/server_layout.h"
#include "platform/file_set_replacement.h"
#include "platform/nocase_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iterator>

namespace kestrane::exchange {

namespace {

Status notCopied(const QString& reason) {
    return Status::failure(QStringLiteral("Les fichiers nationaux n'ont pas été copiés dans le répertoire "
                                          "d'échange : ") +
                           reason);
}

}  // namespace

Status copie_fichiers_nationaux(const QString& importFolder, const QString& exchangeFolder) {
    const QString target = platform::withTrailingSlash(exchangeFolder);
    if (!QDir().mkpath(target)) {
        return notCopied(QStringLiteral("le répertoire %1 ne peut pas être créé.").arg(target));
    }
    QTemporaryDir staging(target + QStringLiteral(".national-XXXXXX"));
    if (!staging.isValid()) {
        return notCopied(staging.errorString());
    }
    const QString names[] = {QString::fromUtf16(kNationalDbf), QString::fromUtf16(kNationalDbt)};
    for (const QString& name : names) {
        const QString source = platform::findNoCase(importFolder, name);
        if (source.isEmpty()) {
            return notCopied(QStringLiteral("le fichier %1 manque au répertoire %2.").arg(name, importFolder));
        }
        if (!QFile::copy(source, staging.filePath(name))) {
            return notCopied(QStringLiteral("le fichier %1 n'a pas pu être copié.").arg(source));
        }
        QFile::setPermissions(staging.filePath(name),
                              QFile::permissions(staging.filePath(name)) | QFileDevice::WriteOwner);
    }
    // Both files take their place or neither does: a new NATIONAL.DBF beside
    // a former NATIONAL.DBT would be a pair that no longer matches.
    if (const Status placed =
            platform::replaceFilesTogether(staging.path(), QStringList(std::begin(names), std::end(names)), target);
        !placed) {
        return notCopied(placed.message());
    }
    return Status::success();
}

}  // namespace kestrane::exchange
