#pragma once

#include "platform/status.h"

#include <QString>
#include <QStringList>

namespace kestrane::platform {

// Moves the files `names` of `stagingFolder` into `targetFolder` under the
// same names, each replacing every case variant of its name there: all of
// them or none. When one cannot take its place, the files already moved go
// back and the replaced ones are restored, so the target folder holds the
// former set, whole. The failure names the file and says why.
Status replaceFilesTogether(const QString& stagingFolder, const QStringList& names, const QString& targetFolder);

}  // namespace kestrane::platform
