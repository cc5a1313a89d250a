#pragma once

#include <QListWidget>

namespace kestrane::import {

// The folder list of the file chooser: the folders from the drive's root down
// to the current folder, then the current folder's sub-folders. A double click
// on a line opens that folder.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    // The drive's folder: the list never climbs above it.
    void setRoot(const QString& root);

    // Opens `folder` (cleaned); emits pathChanged. False, and nothing changes,
    // when the folder cannot be read.
    bool setPath(const QString& folder);
    QString path() const { return path_; }

signals:
    void pathChanged(const QString& path);

private:
    void fill();

    QString root_;
    QString path_;
};

}  // namespace kestrane::import
