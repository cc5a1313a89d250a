#include "platform/work_folder_lock.h"

#include "platform/nocase_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace kestrane::platform {

namespace {

// True when the lock at `path`, naming the computer `host`, was written on
// another machine. As QLockFile judges it: by the machine identifier of its
// fourth line when the lock and this machine both have one (two computers
// may bear the same name), else by the computer's name.
bool writtenElsewhere(const QString& path, const QString& host) {
    // A lock holds five short lines; more is not read.
    constexpr qint64 kLockSize = 4096;
    QFile file(path);
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (!machine.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QByteArray lockMachine = file.read(kLockSize).split('\n').value(3);
        if (!lockMachine.isEmpty()) {
            return lockMachine != machine;
        }
    }
    return !host.isEmpty() && host != QSysInfo::machineHostName();
}

}  // namespace

WorkFolderLock::WorkFolderLock(const QString& workFolder)
    : folder_(withTrailingSlash(workFolder)), lock_(folder_ + fileName()) {
    // The program may run for days: only a dead owner makes a lock stale.
    lock_.setStaleLockTime(0);
}

QString WorkFolderLock::fileName() { return QStringLiteral("kestrane.lock"); }

WorkFolderLock::Attempt WorkFolderLock::tryLock() {
    if (lock_.tryLock(0)) {
        return {Outcome::Held, QString()};
    }
    if (lock_.error() != QLockFile::LockFailedError) {
        return refusal();
    }
    const QString path = folder_ + fileName();
    if (const QFileInfo entry(path); !entry.isFile() || entry.isSymLink()) {
        // A folder, a link or a device bears the lock's name: it is not read.
        return {Outcome::Refused,
                QStringLiteral("Kestrane ne peut pas prendre le dossier de travail %1\n"
                               "Ce dossier contient un élément nommé %2 qui n'est pas un fichier de verrou de "
                               "Kestrane. Retirez-le, puis relancez Kestrane.")
                    .arg(folder_, fileName())};
    }
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock_.getLockInfo(&pid, &host, &program)) {
        // Empty or unreadable: no program wrote it whole. A program that is
        // still writing it holds it, and the removal then fails.
        if (lock_.removeStaleLockFile() && lock_.tryLock(0)) {
            return {Outcome::Held, QString()};
        }
        return refusal();
    }
    if (writtenElsewhere(path, host)) {
        return {Outcome::HeldByAnotherMachine,
                QStringLiteral("Le dossier de travail %1 est marqué comme ouvert par Kestrane sur un autre "
                               "ordinateur, « %2 ».\n"
                               "Si Kestrane est encore ouvert sur « %2 » dans ce dossier, répondez Non et fermez-le "
                               "d'abord : deux Kestrane dans le même dossier abîmeraient ses données. Si le dossier "
                               "a été copié depuis « %2 », ou si Kestrane n'y est plus ouvert, répondez Oui.\n\n"
                               "Travailler ici dans ce dossier ?")
                    .arg(folder_, host)};
    }
    return refusal();
}

Status WorkFolderLock::takeOver() {
    if (lock_.removeStaleLockFile() && lock_.tryLock(0)) {
        return Status::success();
    }
    return Status::failure(
        QStringLiteral("Kestrane ne peut pas prendre le dossier de travail %1\n"
                       "Son verrou %2 est encore tenu par un programme de cet ordinateur ou ne peut pas être "
                       "supprimé. Vérifiez que Kestrane n'est ouvert dans ce dossier sur aucun ordinateur et que "
                       "vous avez le droit d'y écrire, puis relancez Kestrane.")
            .arg(folder_, fileName()));
}

WorkFolderLock::Attempt WorkFolderLock::refusal() const {
    if (lock_.error() == QLockFile::LockFailedError) {
        return {Outcome::Refused,
                QStringLiteral("Kestrane est déjà ouvert dans le dossier de travail %1\n"
                               "Un seul Kestrane peut travailler à la fois dans un dossier : revenez à la fenêtre "
                               "déjà ouverte, ou fermez-la avant de relancer Kestrane.")
                    .arg(folder_)};
    }
    return {Outcome::Refused,
            QStringLiteral("Kestrane ne peut pas écrire dans le dossier de travail %1\n"
                           "Il n'y a rien modifié. "
                           "Vérifiez que ce dossier existe, que vous avez le droit d'y écrire et que le disque "
                           "n'est pas plein.")
                .arg(folder_)};
}

}  // namespace kestrane::platform
