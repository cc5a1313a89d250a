#pragma once

#include "platform/status.h"

#include <QString>

namespace kestrane::store {

// File name of the database in the work folder.
inline constexpr const char* kDatabaseFileName = "BDD.MDB";

// The work folder's database: BDD.MDB found in any case (the exact spelling
// wins), else the path under which it is created.
QString workDatabasePath(const QString& workFolder);

// Creates a new database at `path` from the schema script: its tables and its
// delivered stored queries. The file is built beside the target and renamed
// only when complete; an existing file is never replaced (failure).
Status createDatabase(const QString& path);

// Makes sure the work folder holds a usable BDD.MDB, found in any case:
// creates it when there is none; otherwise checks that it is the store's
// SQLite database. A foreign file is refused with a message naming it and
// left untouched.
Status ensureWorkDatabase(const QString& workFolder);

}  // namespace kestrane::store
