#pragma once

#include <QList>
#include <QString>

namespace kestrane::import {

// One entry of the file chooser's drive list.
struct ChooserDrive {
    QString label;    // what the list shows: "A:" for the diskette folder, else the path
    QString path;     // the folder the drive opens on
    QString lecteur;  // the drive a choice names: "a:" for the diskette, else the path
};

// The drives of the file chooser, in this order: "/", the home folder, the
// diskette folder (shown as "A:"), then the volumes mounted under /media and
// /mnt. A folder already listed is not listed twice.
QList<ChooserDrive> chooserDrives(const QString& disketteFolder);

// True when `folder` is `drive` or lies below it (both cleaned paths).
bool folderContains(const QString& drive, const QString& folder);

// The index of the drive holding `folder`: the one with the longest path that
// contains it; -1 when none does.
int driveIndexOf(const QList<ChooserDrive>& drives, const QString& folder);

}  // namespace kestrane::import
