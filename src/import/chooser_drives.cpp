/*
 * Builds the list of places a file chooser offers and finds which of them holds a given folder.
 * Paths are cleaned as they enter the list, and driveIndexOf cleans the folder it is given, so
 * folderContains can compare plain strings. Nothing is kept between calls: the mounted volumes are
 * read again for each list.
 */
#include "import/chooser_drives.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

namespace kestrane::import {

namespace {

void addDrive(QList<ChooserDrive>& drives, const QString& label, const QString& path, const QString& lecteur) {
    const QString clean = QDir::cleanPath(path);
    const bool listed =
        std::any_of(drives.cbegin(), drives.cend(), [&clean](const ChooserDrive& d) { return d.path == clean; });
    if (!clean.isEmpty() && !listed) {
        drives.append({label, clean, lecteur});
    }
}

}  // namespace

bool folderContains(const QString& drive, const QString& folder) {
    // The added slash keeps "/media/usb" from holding "/media/usb2". "/" is tested apart, since
    // adding a slash to it would give "//".
    return folder == drive || drive == u'/' || folder.startsWith(drive + u'/');
}

QList<ChooserDrive> chooserDrives(const QString& disketteFolder) {
    QList<ChooserDrive> drives;
    addDrive(drives, QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("/"));
    addDrive(drives, QDir::homePath(), QDir::homePath(), QDir::homePath());
    if (!disketteFolder.isEmpty()) {
        addDrive(drives, QStringLiteral("A:"), disketteFolder, QStringLiteral("a:"));
    }
    QStringList mounted;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/mnt/"))) {
            mounted.append(root);
        }
    }
    mounted.sort();
    for (const QString& root : mounted) {
        addDrive(drives, root, root, root);
    }
    return drives;
}

int driveIndexOf(const QList<ChooserDrive>& drives, const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    int best = -1;
    for (int i = 0; i < drives.size(); ++i) {
        // For "/media/usb/x", "/" (1 character) is taken first, then "/media/usb" (10 characters)
        // replaces it.
        if (folderContains(drives[i].path, clean) && (best < 0 || drives[i].path.size() > drives[best].path.size())) {
            best = i;
        }
    }
    return best;
}

}  // namespace kestrane::import
