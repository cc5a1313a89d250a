#pragma once

#include <QByteArray>
#include <QString>

namespace kestrane::import {

// Why the unzip program refused an archive, in words for the user, from its
// exit code and what it printed: damaged or truncated archive, not a zip,
// password, unsupported method, full disk, lack of memory, over-long entry name.
QString unzipRefusalReason(int exitCode, const QByteArray& output);

}  // namespace kestrane::import
