/*
 * Answers the open Form11 chooser by setting its widgets directly, then clicking its button
 * through clickControl. The drive is set first, then the folder, then the file, and the first step
 * that fails fills error and returns false. Steps already taken are not undone, so the chooser
 * stays open on the selection reached.
 */
#include "chooser_step.h"

#include "controls.h"

#include "import/chooser_drives.h"
#include "import/folder_list.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

namespace kestrane::driver {

namespace {

// Only the active modal window counts: with another dialog on top of Form11, this fails.
QWidget* openChooser(QString& error) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != u"Form11") {
        error = QStringLiteral("the file chooser Form11 is not open");
        return nullptr;
    }
    return modal;
}

// The drive of the list with the longest folder holding `folder`.
int driveHolding(const QComboBox& drives, const QString& folder) {
    int best = -1;
    for (int i = 0; i < drives.count(); ++i) {
        // Cleaned so that a trailing slash does not count in the comparison of lengths.
        const QString root = QDir::cleanPath(drives.itemData(i).toString());
        // Roots can nest: for /media/usb/ecole both / and /media/usb match, and the longer wins.
        // Between equal roots the first listed stays.
        if (import::folderContains(root, folder) &&
            (best < 0 || root.size() > QDir::cleanPath(drives.itemData(best).toString()).size())) {
            best = i;
        }
    }
    return best;
}

}  // namespace

bool chooseInForm11(const QString& path, QString& error) {
    QWidget* chooser = openChooser(error);
    if (!chooser) {
        return false;
    }
    const QFileInfo info(path);
    // A folder is opened itself, a file through its parent. A path that does not exist is taken
    // for a file and fails later, when the list does not show it.
    const QString folder = QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    auto* drives = chooser->findChild<QComboBox*>(QStringLiteral("Drive1"));
    auto* folders = chooser->findChild<import::FolderList*>(QStringLiteral("Dir1"));
    auto* files = chooser->findChild<QListWidget*>(QStringLiteral("File1"));
    const int drive = driveHolding(*drives, folder);
    if (drive < 0) {
        error = QStringLiteral("no drive of the chooser holds %1").arg(folder);
        return false;
    }
    drives->setCurrentIndex(drive);
    if (!folders->setPath(folder)) {
        error = QStringLiteral("the chooser cannot open %1").arg(folder);
        return false;
    }
    if (!info.isDir()) {
        // MatchExactly wants the whole name in the same case.
        const QList<QListWidgetItem*> found = files->findItems(info.fileName(), Qt::MatchExactly);
        if (found.isEmpty()) {
            error = QStringLiteral("the chooser does not list %1").arg(info.fileName());
            return false;
        }
        files->setCurrentItem(found.first());
    }
    return clickControl(chooser->findChild<QPushButton*>(QStringLiteral("Command1")), error);
}

bool cancelForm11(QString& error) {
    QWidget* chooser = openChooser(error);
    return chooser && clickControl(chooser->findChild<QPushButton*>(QStringLiteral("Command2")), error);
}

}  // namespace kestrane::driver
