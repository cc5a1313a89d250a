#pragma once

#include <QString>

namespace kestrane::driver {

// Answers the file chooser Form11 when it is the open modal window: picks the
// drive holding `path`, opens its folder, selects its file when `path` names a
// file, and clicks "Valider". `path` is absolute.
bool chooseInForm11(const QString& path, QString& error);

// Clicks "Abandonner" in the open file chooser.
bool cancelForm11(QString& error);

}  // namespace kestrane::driver
