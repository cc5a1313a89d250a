/*
 * Swaps a set of files into a folder by renames alone, so that the swap can be undone. It first
 * checks that the whole set is in the staging folder, then moves the former files into a temporary
 * folder, and last moves the new ones in. Each move is recorded, and the first failure undoes them
 * all.
 */
#include "platform/file_set_replacement.h"

#include "platform/nocase_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>

namespace kestrane::platform {

namespace {

// rename() works only within one file system, so the staging folder must be on the same one as the
// target.
bool moveFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The entries of `folder` that are `name` in any case.
QStringList caseVariants(const QString& folder, const QString& name) {
    QStringList variants;
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            variants << entry;
        }
    }
    return variants;
}

// The moves done so far, undone in reverse order on failure.
class Moves {
public:
    bool move(const QString& from, const QString& to) {
        if (!moveFile(from, to)) {
            return false;
        }
        done_.append({from, to});
        return true;
    }
    void undo() {
        while (!done_.isEmpty()) {
            // Last move first: a new file goes back to staging before the former file takes its
            // name again.
            const auto [from, to] = done_.takeLast();
            moveFile(to, from);
        }
    }

private:
    QList<std::pair<QString, QString>> done_;
};

}  // namespace

Status replaceFilesTogether(const QString& stagingFolder, const QStringList& names, const QString& targetFolder) {
    const QString staging = withTrailingSlash(stagingFolder);
    const QString target = withTrailingSlash(targetFolder);
    // Checked for the whole set before anything moves, so a missing file leaves the target
    // untouched.
    for (const QString& name : names) {
        if (!QFileInfo(staging + name).isFile()) {
            return Status::failure(QStringLiteral("Le fichier %1 n'a pas été reçu.").arg(name));
        }
    }
    // Made inside the target folder so that setting a file aside is a rename on the same file
    // system. It is deleted with its content when the function returns.
    QTemporaryDir former(target + QStringLiteral(".ancien-XXXXXX"));
    if (!former.isValid()) {
        return Status::failure(
            QStringLiteral("Le dossier %1 ne peut pas recevoir les fichiers. Vérifiez qu'il reste de "
                           "la place sur le disque et que vous avez le droit d'y écrire.\n"
                           "Détail technique : %2")
                .arg(targetFolder, former.errorString()));
    }
    const QString formerFolder = withTrailingSlash(former.path());
    Moves moves;
    for (const QString& name : names) {
        for (const QString& variant : caseVariants(target, name)) {
            if (!moves.move(target + variant, formerFolder + variant)) {
                moves.undo();
                return Status::failure(
                    QStringLiteral("Le fichier %1 ne peut pas être remplacé.").arg(target + variant));
            }
        }
    }
    // Starts only once the former files are out of the way. A name listed twice fails here, its
    // staged file having already moved, and everything is undone.
    for (const QString& name : names) {
        if (!moves.move(staging + name, target + name)) {
            moves.undo();
            return Status::failure(QStringLiteral("Le fichier %1 ne peut pas être écrit.").arg(target + name));
        }
    }
    return Status::success();
}

}  // namespace kestrane::platform
