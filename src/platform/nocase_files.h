#pragma once

#include "platform/status.h"

#include <QString>
#include <QStringList>

namespace kestrane::platform {

// File names are compared without regard to case, as the school programs and
// older installations write them in any case.

// Full path of the entry of `folder` named `name` in any case; the exact
// spelling wins when several variants exist. Empty when there is none.
QString findNoCase(const QString& folder, const QString& name);

bool existsNoCase(const QString& folder, const QString& name);

// Names of the regular files of `folder` that match a Windows wildcard pattern,
// sorted without regard to case.
QStringList filesMatching(const QString& folder, const QString& pattern);

// Removes every case variant of `name` in `folder`. False when one of them
// could not be removed (those that could are gone).
bool removeNoCase(const QString& folder, const QString& name);

// Removes every case variant of `name` in `folder` but `name` itself, as
// spelled. False when one of them could not be removed.
bool removeOtherCaseVariants(const QString& folder, const QString& name);

// Copies `sourcePath` to `targetFolder`/`targetName`: the copy is written beside
// the target first, then every case variant of the target is removed and the
// copy takes its name. On failure the previous target is left as it was and
// the failure says why.
Status copyNoCase(const QString& sourcePath, const QString& targetFolder, const QString& targetName);

// Moves `sourcePath`, a file of the same file system, over
// `targetFolder`/`targetName`: every other case variant of the target is
// removed, then the file takes the target's name in one step. On failure
// `sourcePath` is left where it was and the failure says why.
Status moveOverNoCase(const QString& sourcePath, const QString& targetFolder, const QString& targetName);

// `folder` with exactly one trailing '/'.
QString withTrailingSlash(const QString& folder);

}  // namespace kestrane::platform
