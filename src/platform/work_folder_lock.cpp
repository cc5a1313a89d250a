#include "platform/work_folder_lock.h"

#include "platform/nocase_files.h"

namespace kestrane::platform {

WorkFolderLock::WorkFolderLock(const QString& workFolder)
    : folder_(withTrailingSlash(workFolder)), lock_(folder_ + fileName()) {
    // The program may run for days: only a dead owner makes a lock stale.
    lock_.setStaleLockTime(0);
}

QString WorkFolderLock::fileName() { return QStringLiteral("kestrane.lock"); }

Status WorkFolderLock::tryLock() {
    if (lock_.tryLock(0)) {
        return Status::success();
    }
    if (lock_.error() == QLockFile::LockFailedError) {
        return Status::failure(
            QStringLiteral("Kestrane est déjà ouvert dans le dossier de travail %1\n"
                           "Un seul Kestrane peut travailler à la fois dans un dossier : revenez à la fenêtre "
                           "déjà ouverte, ou fermez-la avant de relancer Kestrane.")
                .arg(folder_));
    }
    return Status::failure(
        QStringLiteral("Kestrane ne peut pas écrire dans le dossier de travail %1\n"
                       "Il n'y a rien modifié. "
                       "Vérifiez que ce dossier existe, que vous avez le droit d'y écrire et que le disque "
                       "n'est pas plein.")
            .arg(folder_));
}

}  // namespace kestrane::platform
