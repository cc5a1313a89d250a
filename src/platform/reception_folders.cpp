/*
 * Finds the folders whose names start with the template's fixed part and deletes each with its
 * contents.
 */
#include "platform/reception_folders.h"

#include <QDir>
#include <QFileInfo>

namespace kestrane::platform {

void removeLeftoverReceptionFolders(const QString& folder) {
    // Keeps the template up to its first '-', giving ".reception-"; the leading dot is why the
    // listing asks for hidden entries.
    const QString prefix = QString::fromLatin1(kReceptionFolderTemplate).section(u'-', 0, 0) + u'-';
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList({prefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            QDir(entry.absoluteFilePath()).removeRecursively();
        }
    }
}

}  // namespace kestrane::platform
