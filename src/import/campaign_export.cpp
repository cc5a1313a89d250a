/*
 * Writes the files of one campaign, a descriptor followed by dBase tables, for two destinations.
 * Both entry points go through writeSet(), which calls exporte_fichier() for each table:
 * exportCampaignSet() fills a temporary folder and moves the files in at the end, while
 * prepare_export() writes straight into its folder and adds krp.dbf. The tables pass one after
 * another through the single stored query RQU_LIBRE, so two exports on the same database must not
 * overlap.
 */
#include "import/campaign_export.h"

#include "import/descriptor.h"
#include "platform/file_set_replacement.h"
#include "platform/nocase_files.h"
#include "store/export_set_layout.h"
#include "store/make_table_export.h"
#include "store/query_def.h"
#include "store/query_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kestrane::import {

namespace {

// Stops at the first failure and leaves the files already written, so a caller must pass a folder
// where a partial set does no harm.
Status writeSet(store::DataSource& RQU_LIBRE, const CampaignExport& what, const QString& staging) {
    if (Status written = writeCampaignDescriptor(staging, what.label, what.district, what.day, what.rep_travail);
        !written) {
        return written;
    }
    for (const QString& table : campaignSetTables()) {
        if (Status written = exporte_fichier(RQU_LIBRE, what.campaignNumber, table, staging); !written) {
            return written;
        }
    }
    return Status::success();
}

}  // namespace

QStringList campaignSetTables() {
    QStringList tables;
    for (const QString& name : store::schoolTableNames()) {
        tables.append(name.toLower());
    }
    return tables;
}

Status exporte_fichier(store::DataSource& RQU_LIBRE, const QString& campaignNumber, const QString& ftable,
                       const QString& folder) {
    // On a case-sensitive disk an older ABC.DBF would otherwise stay beside the new abc.dbf.
    if (!platform::removeNoCase(folder, ftable + QStringLiteral(".dbf"))) {
        return Status::failure(
            QStringLiteral("Le fichier %1.dbf de %2 ne peut pas être supprimé.").arg(ftable, folder));
    }
    // The query name is fixed and the query is left in place after a call, so the one from the
    // previous table has to go before createQueryDef() can reuse the name.
    if (Status removed = store::sup_requete(RQU_LIBRE, QStringLiteral("RQU_LIBRE")); !removed) {
        return removed;
    }
    const Result<std::shared_ptr<store::Database>> database = RQU_LIBRE.database();
    if (!database) {
        return database.status();
    }
    const QString table = QStringLiteral("C_") + ftable.toUpper();
    // With ftable abc, each %1 becomes C_ABC; [NUM_CAMP] stays in the text as the parameter
    // declared below and gets its value only when exportMakeTable() runs.
    const QString selection = QStringLiteral("SELECT %1.* From %1 WHERE ((%1.NO_CAMP=[NUM_CAMP]));").arg(table);
    Result<store::QueryDef> stored =
        (*database)->createQueryDef(QStringLiteral("RQU_LIBRE"), selection, QStringLiteral("NUM_CAMP Long"));
    if (!stored) {
        return stored.status();
    }
    const store::MakeTableTarget target{store::MakeTableTarget::Format::DBaseIV, folder, ftable};
    Result<qint64> written = store::exportMakeTable(**database, QStringLiteral("SELECT RQU_LIBRE.* FROM RQU_LIBRE;"),
                                                    {{QStringLiteral("NUM_CAMP"), campaignNumber}}, target);
    return written ? Status::success() : written.status();
}

Status exportCampaignSet(store::DataSource& RQU_LIBRE, const CampaignExport& what) {
    // Lies inside the destination so that the finished files normally move within one file system;
    // QTemporaryDir deletes it on every return, along with a partial set.
    QTemporaryDir staging(platform::withTrailingSlash(what.folder) + QStringLiteral(".kestrane-export-XXXXXX"));
    if (!staging.isValid()) {
        return Status::failure(
            QStringLiteral(
                "Le dossier %1 ne peut pas recevoir l'export. Vérifiez qu'il existe, qu'il reste de la place "
                "sur le disque et que vous avez le droit d'y écrire.\nDétail technique : %2")
                .arg(what.folder, staging.errorString()));
    }
    if (Status written = writeSet(RQU_LIBRE, what, staging.path()); !written) {
        return written;
    }
    const QStringList names = QDir(staging.path()).entryList(QDir::Files | QDir::Hidden);
    return platform::replaceFilesTogether(staging.path(), names, what.folder);
}

Status prepare_export(store::DataSource& RQU_LIBRE, const CampaignExport& what, const QString& krpPath) {
    if (Status written = writeSet(RQU_LIBRE, what, what.folder); !written) {
        return written;
    }
    const QFileInfo krp(krpPath);
    const QString target = platform::withTrailingSlash(what.folder) + QStringLiteral("krp.dbf");
    // QFile::copy() does not overwrite, so a krp.dbf already in the folder makes the export fail.
    if (!krp.isFile() || !QFile::copy(krpPath, target)) {
        return Status::failure(
            QStringLiteral("Le fichier des résultats %1 ne peut pas être copié dans %2.").arg(krpPath, what.folder));
    }
    return Status::success();
}

}  // namespace kestrane::import
