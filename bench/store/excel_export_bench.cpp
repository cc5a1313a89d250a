// Speed of the flat sort's Excel 5.0 export: every column of the joined
// pupil, class and school rows of a level of 16,000 pupils.
#include "store/database.h"
#include "store/delivered_database.h"
#include "store/make_table_export.h"
#include "store/query_def.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace kestrane::store {
namespace {

// Must equal the pupil limit written out in kLevelScript, because the export is expected to return
// one joined row for each pupil.
constexpr int kPupils = 16000;

// Campaign 7 gets one school, 640 CM1 classes and 16,000 pupils, 25 to a class. The class number
// is (i - 1) / 25 + 1 in integer division: pupils 1 to 25 go to class 1, pupil 26 to class 2 and
// pupil 16,000 to class 640. Each pupil thus finds exactly one class and one school in the joins;
// changing the pupil limit means changing the class limit with it.
const char* kLevelScript =
    "INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE, NOM_ECOLE, NOM_COMM, NOM_COLL, NOM_COMC, ZEP, BCD, DATE_EXP) "
    "VALUES (7, 70, 1, 'École Jaurès', 'Commune', 'Collège', 'Commune', 1, 0, '2006-01-10');"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 640) "
    "INSERT INTO C_CLASSE (NO_CAMP, NO_OPER, NO_ECOLE, NOCLASSE, NIVEAU, NOM_MAITRE, STAGE, TEMP_UTIL, EXPER, FORMAT) "
    "SELECT 7, 70, 1, i, 'CM1', 'Maître ' || i, 1, 0, 1, 0 FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16000) "
    "INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOECOLE, NOCLASSE, NOELEVE, NOM, PRENOM, SEXE, DATE_NAIS, CSP, FRANCO, "
    "T1_EVALN, T1_EVALD, T1_EVALA) "
    "SELECT 7, 70, 1, (i - 1) / 25 + 1, i, 'Élève ' || i, 'Prénom', 'F', '1996-05-04', i % 7, 1, i % 5, i % 4, i % 3 "
    "FROM n;";

// NUM_CAMP and X_NIV are parameters, not columns: they are declared when the query is stored and
// given their values at export.
const char* kLevelQuery =
    "SELECT DISTINCTROW C_ELEVE.*, C_CLASSE.*, C_ECOLE.* FROM (C_ELEVE INNER JOIN C_CLASSE ON "
    "(C_ELEVE.NOCLASSE = C_CLASSE.NOCLASSE) AND (C_ELEVE.NOECOLE = C_CLASSE.NO_ECOLE) AND "
    "(C_ELEVE.NO_CAMP = C_CLASSE.NO_CAMP)) INNER JOIN C_ECOLE ON (C_ELEVE.NOECOLE = C_ECOLE.NO_ECOLE) AND "
    "(C_ELEVE.NO_CAMP = C_ECOLE.NO_CAMP)  WHERE ((C_ELEVE.NO_CAMP= NUM_CAMP) AND (C_CLASSE.NIVEAU= X_NIV))";

// Ends the process, so the callers below go on to use a result after their check without
// returning.
void fail(const Status& status) {
    std::fprintf(stderr, "%s\n", status.message().toUtf8().constData());
    std::exit(1);
}

void BM_Excel5ExportOfALevel(benchmark::State& state) {
    // Declared before the database so that it is destroyed after it: the folder is removed only
    // once this function has let go of the database.
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    if (!ensureWorkDatabase(folder)) {
        fail(Status::failure(QStringLiteral("cannot create the database")));
    }
    auto database = Database::open(folder + QStringLiteral("BDD.MDB"));
    if (!database) {
        fail(database.status());
    }
    Database& db = **database;
    if (Status made = db.connection().executeScript(QString::fromUtf8(kLevelScript)); !made) {
        fail(made);
    }
    if (Status deleted = db.deleteQueryDef(QStringLiteral("RQU_LIBRE")); !deleted) {
        fail(deleted);
    }
    if (auto stored = db.createQueryDef(QStringLiteral("RQU_LIBRE"), QString::fromUtf8(kLevelQuery),
                                        QStringLiteral("NUM_CAMP Long, X_NIV Text"));
        !stored) {
        fail(stored.status());
    }
    const MakeTableTarget target{MakeTableTarget::Format::Excel50, folder + QStringLiteral("export5.xls"),
                                 QStringLiteral("Tri_plat")};
    // Only the export is timed; filling the database and storing the query happen before the loop
    // starts.
    for (auto _ : state) {
        auto written = exportMakeTable(
            db, QStringLiteral("SELECT ALL * FROM RQU_LIBRE ;"),
            {{QStringLiteral("NUM_CAMP"), 7}, {QStringLiteral("X_NIV"), QStringLiteral("CM1")}}, target);
        if (!written || *written != kPupils) {
            fail(written.status());
        }
    }
}
BENCHMARK(BM_Excel5ExportOfALevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrane::store

BENCHMARK_MAIN();
