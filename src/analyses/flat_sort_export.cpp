/*
 * Exports the pupils of one campaign and level to an Excel workbook. The join is first stored as a
 * query in the work database, then a select on that query is run with the two parameter values and
 * its rows go to the file. Each step that fails ends the export with its own status.
 */
#include "analyses/flat_sort_export.h"

#include "store/data_source.h"
#include "store/query_def.h"
#include "store/query_helpers.h"

namespace kestrane::analyses {

namespace {

// The select in exporte_tri_plat spells this name out again; the two have to change together.
const QString kScratchQuery = QStringLiteral("RQU_LIBRE");

// Every pupil column, then its class's and its school's, for one campaign
// and one class level.
const QString kLevelJoin = QStringLiteral(
    "SELECT DISTINCTROW C_ELEVE.*, C_CLASSE.*, C_ECOLE.* FROM (C_ELEVE INNER JOIN C_CLASSE ON "
    "(C_ELEVE.NOCLASSE = C_CLASSE.NOCLASSE) AND (C_ELEVE.NOECOLE = C_CLASSE.NO_ECOLE) AND "
    "(C_ELEVE.NO_CAMP = C_CLASSE.NO_CAMP)) INNER JOIN C_ECOLE ON (C_ELEVE.NOECOLE = C_ECOLE.NO_ECOLE) AND "
    "(C_ELEVE.NO_CAMP = C_ECOLE.NO_CAMP)  WHERE ((C_ELEVE.NO_CAMP= [NUM_CAMP]) AND (C_CLASSE.NIVEAU= [X_NIV]))");

}  // namespace

QString flatSortWorkbookPath(const QString& rep_travail, store::MakeTableTarget::Format format) {
    const bool excel4 = format == store::MakeTableTarget::Format::Excel40;
    // rep_travail has to end with a slash, as none is added: "work/" gives
    // "work/exporte/export4.xls".
    return rep_travail + QStringLiteral("exporte/") +
           (excel4 ? QStringLiteral("export4.xls") : QStringLiteral("export5.xls"));
}

Result<qint64> exporte_tri_plat(store::DataSource& RQU_LIBRE, const QString& campaignNumber, const QString& niveau_tri,
                                store::MakeTableTarget::Format format, const QString& rep_travail) {
    // Frees the name for createQueryDef below, since each export stores the query again.
    if (Status removed = store::sup_requete(RQU_LIBRE, kScratchQuery); !removed) {
        return removed;
    }
    const Result<std::shared_ptr<store::Database>> database = RQU_LIBRE.database();
    if (!database) {
        return database.status();
    }
    const Result<store::QueryDef> stored =
        (*database)->createQueryDef(kScratchQuery, kLevelJoin, QStringLiteral("NUM_CAMP Long, X_NIV Text"));
    if (!stored) {
        return stored.status();
    }
    const store::MakeTableTarget target{format, flatSortWorkbookPath(rep_travail, format), QStringLiteral("Tri_plat")};
    // The select declares no parameter itself; the values are for NUM_CAMP and X_NIV of the stored
    // query it reads, so the names must match those declared above.
    return store::exportMakeTable(
        **database, QStringLiteral("SELECT ALL * FROM RQU_LIBRE ;"),
        {{QStringLiteral("NUM_CAMP"), campaignNumber.trimmed()}, {QStringLiteral("X_NIV"), niveau_tri}}, target);
}

}  // namespace kestrane::analyses
