/*
 * Answers the open Form11 chooser much as a user would, with simulated mouse clicks in its folder
 * and file lists. chooseFile picks the drive, then double-clicks from folder to folder until the
 * current one is the target, then clicks the file and presses the button. Each step relies on the
 * chooser having updated its lists after the one before. The first step that fails fills error and
 * returns false, leaving the chooser where it stands.
 */
#include "chooser_steps.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace kestrane::driver {

namespace {

// Bounds the walk, so that a list whose current folder does not change cannot loop for ever.
constexpr int kMaxFolderMoves = 64;

QWidget* openChooser(QString& error) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != u"Form11") {
        error = QStringLiteral("the file chooser Form11 is not the open window");
        return nullptr;
    }
    return modal;
}

// Adding the slash keeps /home/ab from counting as inside /home/a. The root is tested apart
// because "/" plus a slash would match no clean path. Paths are compared as text, so they must use
// forward slashes and have no trailing one.
bool isWithin(const QString& folder, const QString& path) {
    return path == folder || folder == u'/' || path.startsWith(folder + u'/');
}

// The drive whose folder holds `folder` most closely, as the drive list shows it.
bool selectDrive(QComboBox* drives, const QString& folder, QString& error) {
    int best = -1;
    for (int index = 0; index < drives->count(); ++index) {
        const QString root = drives->itemData(index).toString();
        // With / and /media/usb both listed, /media/usb/ecole selects the longer, /media/usb.
        if (isWithin(root, folder) && (best < 0 || root.size() > drives->itemData(best).toString().size())) {
            best = index;
        }
    }
    if (best < 0) {
        error = QStringLiteral("no drive of the chooser holds %1").arg(folder);
        return false;
    }
    drives->setCurrentIndex(best);
    return true;
}

// Double-clicks, in the folder list, the listed folder nearest to `target`
// on the way to it.
bool openFolderTowards(QListWidget* folders, const QString& current, const QString& target) {
    QListWidgetItem* best = nullptr;
    for (int row = 0; row < folders->count(); ++row) {
        QListWidgetItem* item = folders->item(row);
        const QString path = item->data(Qt::UserRole).toString();
        // The current folder may be listed too, and opening it again would lead nowhere. The
        // longest match goes deepest: from / towards /a/b, a list of /, /a and /c gives /a. From a
        // folder off the path, the nearest shared parent is taken, which leads back up.
        if (path != current && isWithin(path, target) &&
            (!best || path.size() > best->data(Qt::UserRole).toString().size())) {
            best = item;
        }
    }
    if (!best) {
        return false;
    }
    // The row must be scrolled into view first, since the click goes to a point of the viewport.
    // That point is worked out before the clicks, and the item is not used after them, when the
    // list may have been refilled.
    folders->scrollToItem(best);
    const QPoint at = folders->visualItemRect(best).center();
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
    return true;
}

}  // namespace

bool chooseFile(const QString& path, QString& error) {
    QWidget* chooser = openChooser(error);
    if (!chooser) {
        return false;
    }
    const QFileInfo file(path);
    const bool folderOnly = file.isDir();
    const QString target = QDir::cleanPath(folderOnly ? file.absoluteFilePath() : file.absolutePath());
    auto* drives = chooser->findChild<QComboBox*>(QStringLiteral("Drive1"));
    auto* folders = chooser->findChild<QListWidget*>(QStringLiteral("Dir1"));
    auto* files = chooser->findChild<QListWidget*>(QStringLiteral("File1"));
    if (!selectDrive(drives, target, error)) {
        return false;
    }
    for (int move = 0; move < kMaxFolderMoves; ++move) {
        // Read again on each pass, because opening a folder moves the current item. With no
        // current item the path is empty, so no listed folder is ruled out.
        const QString current =
            folders->currentItem() ? folders->currentItem()->data(Qt::UserRole).toString() : QString();
        if (current == target) {
            break;
        }
        if (!openFolderTowards(folders, current, target)) {
            error = QStringLiteral("the folder list cannot reach %1 from %2").arg(target, current);
            return false;
        }
    }
    if (!folderOnly) {
        const QList<QListWidgetItem*> found = files->findItems(file.fileName(), Qt::MatchExactly);
        if (found.isEmpty()) {
            error = QStringLiteral("the file list of %1 does not show %2").arg(target, file.fileName());
            return false;
        }
        files->scrollToItem(found.first());
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.first()).center());
    }
    auto* valider = chooser->findChild<QPushButton*>(QStringLiteral("Command1"));
    // click() does nothing on a disabled button, so without this test the function would report
    // success with the chooser still open.
    if (!valider->isEnabled()) {
        error = QStringLiteral("\"Valider\" stays disabled after selecting %1").arg(file.fileName());
        return false;
    }
    valider->click();
    return true;
}

bool cancelChooser(QString& error) {
    QWidget* chooser = openChooser(error);
    if (!chooser) {
        return false;
    }
    // Reports that the button was clicked, without checking that the window closed.
    chooser->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    return true;
}

}  // namespace kestrane::driver
