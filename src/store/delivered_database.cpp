/*
 * Finds, builds and checks the SQLite database of a work folder. ensureWorkDatabase resolves the
 * path, then either has createDatabase build a missing database or opens the present one just to
 * learn whether it is accepted. A build goes into a ".new" file, so the final name appears only
 * after buildInto has succeeded.
 */
#include "store/delivered_database.h"

#include "store/database.h"
#include "store/query_planning.h"
#include "store/schema_script.h"
#include "store/sqlite_handles.h"

#include "platform/nocase_files.h"

#include <QFile>
#include <QFileInfo>

namespace kestrane::store {

namespace {

// The connection is local to this function, so it is gone before createDatabase renames or removes
// the file.
Status buildInto(const QString& path) {
    Result<Connection> connection = Connection::open(path, true);
    if (!connection) {
        return connection.status();
    }
    if (Status made =
            connection->executeScript(QStringLiteral("BEGIN;\n") + schemaScript() + QStringLiteral("\nCOMMIT;"));
        !made) {
        return made;
    }
    return prepareQueryPlanning(*connection);
}

}  // namespace

QString workDatabasePath(const QString& workFolder) {
    const QString folder = platform::withTrailingSlash(workFolder);
    const QString found = platform::findNoCase(folder, QLatin1String(kDatabaseFileName));
    return found.isEmpty() ? folder + QLatin1String(kDatabaseFileName) : found;
}

Status createDatabase(const QString& path) {
    if (QFileInfo::exists(path)) {
        return Status::failure(QStringLiteral("Le fichier %1 existe déjà.").arg(path));
    }
    const QString building = path + QStringLiteral(".new");
    // A leftover of an interrupted build could already hold tables, on which the schema script
    // would run again.
    QFile::remove(building);
    Status built = buildInto(building);
    // QFile::rename does not overwrite, so a file that appeared at `path` since the exists() check
    // is kept and the build fails.
    if (built && !QFile::rename(building, path)) {
        built = Status::failure(QStringLiteral("Impossible de créer %1.").arg(path));
    }
    if (!built) {
        QFile::remove(building);
        return Status::failure(QStringLiteral("Impossible de créer la base %1 : %2").arg(path, built.message()));
    }
    return Status::success();
}

Status ensureWorkDatabase(const QString& workFolder) {
    const QString path = workDatabasePath(workFolder);
    if (!QFileInfo::exists(path)) {
        return createDatabase(path);
    }
    Result<std::shared_ptr<Database>> opened = Database::open(path);
    return opened ? Status::success() : opened.status();
}

}  // namespace kestrane::store
