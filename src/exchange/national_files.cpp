/*
 * Copies the two national table files into the exchange folder in two stages. Each source is
 * looked up without regard to case and copied under its fixed name into a temporary folder, and
 * only when both copies exist are they handed over together to replace the former pair. An early
 * return therefore happens before the files in place are touched. Failures go through one helper,
 * which names the exchange folder and then gives the reason.
 */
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

// The failure told to the user: what was not done, then why (`reason`, whole sentences).
Status notCopied(const QString& exchangeFolder, const QString& reason) {
    return Status::failure(
        QStringLiteral("Les fichiers nationaux n'ont pas été copiés dans le répertoire d'échange %1.\n%2")
            .arg(exchangeFolder, reason));
}

}  // namespace

Status copie_fichiers_nationaux(const QString& importFolder, const QString& exchangeFolder) {
    const QString target = platform::withTrailingSlash(exchangeFolder);
    if (!QDir().mkpath(target)) {
        return notCopied(target, QStringLiteral("Ce répertoire ne peut pas être créé : vérifiez que vous avez le "
                                                "droit d'écrire dans son dossier parent."));
    }
    // Being a subfolder of the target, the staging folder normally shares its file system, so the
    // copies need not cross disks again. QTemporaryDir deletes the folder when it goes out of
    // scope, which clears a half-made copy on every return below.
    QTemporaryDir staging(target + QStringLiteral(".national-XXXXXX"));
    if (!staging.isValid()) {
        return notCopied(target, QStringLiteral("Ce répertoire ne peut pas recevoir de fichiers : vérifiez qu'il reste "
                                                "de la place sur le disque et que vous avez le droit d'y écrire.\n"
                                                "Détail technique : ") +
                                     staging.errorString());
    }
    const QString names[] = {QString::fromUtf16(kNationalDbf), QString::fromUtf16(kNationalDbt)};
    for (const QString& name : names) {
        const QString source = platform::findNoCase(importFolder, name);
        if (source.isEmpty()) {
            return notCopied(target, QStringLiteral("Le fichier %1 manque au répertoire %2.").arg(name, importFolder));
        }
        // The copy takes the fixed name whatever the case of the source's name. QFile::copy never
        // overwrites, which is no obstacle in a newly made folder.
        if (!QFile::copy(source, staging.filePath(name))) {
            return notCopied(target, QStringLiteral("Le fichier %1 n'a pas pu être copié : vérifiez qu'il reste de la "
                                                    "place sur le disque.")
                                         .arg(source));
        }
        // QFile::copy carries the source's permissions over, so a read-only source gives a
        // read-only copy. The owner's write right is added to the copy alone; the source keeps its
        // own.
        QFile::setPermissions(staging.filePath(name),
                              QFile::permissions(staging.filePath(name)) | QFileDevice::WriteOwner);
    }
    // Both files take their place or neither does: a new NATIONAL.DBF beside
    // a former NATIONAL.DBT would be a pair that no longer matches.
    if (const Status placed =
            platform::replaceFilesTogether(staging.path(), QStringList(std::begin(names), std::end(names)), target);
        !placed) {
        return notCopied(target, placed.message());
    }
    return Status::success();
}

}  // namespace kestrane::exchange
