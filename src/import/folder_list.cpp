/*
 * Shows the way down to one folder as indented lines, with its sub-folders beneath. Every move
 * goes through setPath, which checks the folder, settles root and path, rebuilds the lines in fill
 * and then emits pathChanged. setRoot only stores its value, so it must come before the setPath
 * that is to use it.
 */
#include "import/folder_list.h"

#include "import/chooser_drives.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace kestrane::import {

namespace {

constexpr int kPathRole = Qt::UserRole;

// The folders from `root` down to `folder`, both included.
QStringList chainFrom(const QString& root, const QString& folder) {
    QStringList chain;
    QString current = folder;
    // From "/m/a/b" with root "/m", this collects "/m/a" and "/m/a/b". The size test stops the
    // climb if the root is never met.
    while (current != root && current.size() > root.size()) {
        chain.prepend(current);
        current = QFileInfo(current).path();
    }
    chain.prepend(root);
    return chain;
}

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    // setPath deletes `item` when it refills the list, so the path is taken out as a string first.
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { setPath(item->data(kPathRole).toString()); });
}

void FolderList::setRoot(const QString& root) { root_ = QDir::cleanPath(root); }

bool FolderList::setPath(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    const QFileInfo info(clean);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        return false;
    }
    path_ = clean;
    // A folder outside the root becomes the root itself, so the chain can be built.
    if (root_.isEmpty() || !folderContains(root_, path_)) {
        root_ = path_;
    }
    fill();
    emit pathChanged(path_);
    return true;
}

void FolderList::fill() {
    clear();
    const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const QString& folder : chainFrom(root_, path_)) {
        const QString name = folder == root_ ? folder : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, u' ') + name, this);
        item->setData(kPathRole, folder);
        ++depth;
    }
    // Selects the current folder, which is the last line until its sub-folders are added.
    setCurrentRow(count() - 1);
    const QStringList children =
        QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, u' ') + child, this);
        item->setData(kPathRole, QDir(path_).filePath(child));
    }
}

}  // namespace kestrane::import
