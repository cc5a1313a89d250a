#pragma once

#include <QString>

namespace kestrane::driver {

// Answers the open file chooser Form11 as a user would: selects the drive
// that holds `path`, opens the folders down to the file's folder, selects the
// file and clicks "Valider". False with `error` set when the chooser is not
// the open modal window or the file cannot be reached.
bool chooseFile(const QString& path, QString& error);

// Clicks "Abandonner" in the open file chooser.
bool cancelChooser(QString& error);

}  // namespace kestrane::driver
