#include "store/compaction.h"

#include "store/database.h"
#include "store/delivered_database.h"

#include "platform/nocase_files.h"

#include <QFile>

namespace kestrane::store {

namespace {

constexpr const char* kCompactedName = "BDD2.MDB";
constexpr const char* kBackupName = "BDD.BAK";

Status recoverInterruptedRename(const QString& database, const QString& compacted) {
    if (QFile::exists(database)) {
        return Status::success();
    }
    if (!QFile::exists(compacted) || !Database::open(compacted)) {
        return Status::failure(QStringLiteral("La base de données %1 est introuvable.").arg(database));
    }
    if (!QFile::rename(compacted, database)) {
        return Status::failure(QStringLiteral("Impossible de renommer %1 en %2.").arg(compacted, database));
    }
    return Status::success();
}

Status checkAndCopy(const QString& database, const QString& compacted) {
    Result<std::shared_ptr<Database>> opened = Database::open(database);
    if (!opened) {
        return opened.status();
    }
    Result<Statement> check = (*opened)->connection().prepare(QStringLiteral("PRAGMA integrity_check"));
    if (!check || !check->step(nullptr) || check->value(0).toString() != u"ok") {
        return Status::failure(QStringLiteral("La base de données %1 est endommagée ; elle n'a pas été compactée.").arg(database));
    }
    check = Statement();
    Result<Statement> vacuum = (*opened)->connection().prepare(QStringLiteral("VACUUM INTO ?1"));
    if (!vacuum) {
        return vacuum.status();
    }
    vacuum->bind(1, compacted);
    if (Status copied = vacuum->run(); !copied) {
        return Status::failure(QStringLiteral("Le compactage de %1 a échoué : %2").arg(database, copied.message()));
    }
    return Status::success();
}

Status swapFiles(const QString& folder, const QString& database, const QString& compacted, const QString& backup) {
    if (!platform::removeNoCase(folder, QLatin1String(kBackupName))) {
        return Status::failure(QStringLiteral("Impossible de supprimer %1.").arg(backup));
    }
    if (!QFile::rename(database, backup)) {
        return Status::failure(QStringLiteral("Impossible de renommer %1 en %2.").arg(database, backup));
    }
    if (!QFile::rename(compacted, database)) {
        QFile::rename(backup, database);
        return Status::failure(QStringLiteral("Impossible de renommer %1 en %2.").arg(compacted, database));
    }
    return Status::success();
}

}  // namespace

Status compact_bdd(const QString& workFolder) {
    const QString folder = platform::withTrailingSlash(workFolder);
    const QString database = folder + QLatin1String(kDatabaseFileName);
    const QString compacted = folder + QLatin1String(kCompactedName);
    const QString backup = folder + QLatin1String(kBackupName);
    if (Status recovered = recoverInterruptedRename(database, compacted); !recovered) {
        return recovered;
    }
    if (!platform::removeNoCase(folder, QLatin1String(kCompactedName))) {
        return Status::failure(QStringLiteral("Impossible de supprimer %1.").arg(compacted));
    }
    Status status = checkAndCopy(database, compacted);
    if (status) {
        status = swapFiles(folder, database, compacted, backup);
    }
    if (!status) {
        QFile::remove(compacted);
    }
    return status;
}

}  // namespace kestrane::store
