// Speed of the results-tab query shapes on a national-size database: a
// campaign of 1,000,000 pupils and one of 5,000 among 4,000,000 pupils.
// The database is generated once into the temporary folder and reused.
#include "results/result_query_texts.h"
#include "store/database.h"
#include "store/delivered_database.h"
#include "store/query_def.h"
#include "store/recordset.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace kestrane::store {
namespace {

constexpr int kBigCampaign = 1;
constexpr int kSmallCampaign = 2;

struct CampaignSize {
    int campaign;
    int pupils;
};
// The sizes add up to 4,000,000: 1,000,000 + 5,000 + 998,334 + 2 × 998,333. Campaigns 3 to 5 are
// not queried; they only add rows that the campaign filter has to exclude.
constexpr CampaignSize kCampaigns[] = {{1, 1000000}, {2, 5000}, {3, 998334}, {4, 998333}, {5, 998333}};

// One campaign: 25 pupils a class, 12 classes a school, levels in turn.
QString campaignScript(const CampaignSize& size) {
    // Both divisions round up, so a partly filled class or school still gets its row: 5,000 pupils
    // make 200 classes, and (200 + 11) / 12 gives 17 schools.
    const int classes = (size.pupils + 24) / 25;
    const int schools = (classes + 11) / 12;
    // The markers are %1 campaign, %2 pupils, %3 classes and %4 schools. The SQL modulo signs need
    // the space after them, or QString::arg would take them for markers. Pupils count from 0 while
    // classes count from 1, and both formulas have to agree: pupil 300 gives 300 / 25 = 12, hence
    // school 2, class 1, which is class row 13. The marks come from random(), so two builds do not
    // hold the same values.
    return QStringLiteral(
               "INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (%1, 'Campagne %1', '2006-01-01');"
               "INSERT INTO OPERATION (NO_CAMP, NO_OPER, DATE, NB_ELEVE, LIBELLE) VALUES (%1, %1, '2006-01-01', %2, "
               "'Campagne : x');"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %4) "
               "INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE, NOM_ECOLE, NOM_COMM, NOM_COLL, NOM_COMC, ZEP, BCD) "
               "SELECT %1, %1, i, 'Ecole ' || i, 'Commune', 'College', 'Commune', i % 3, i % 4 FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %3) "
               "INSERT INTO C_CLASSE (NO_CAMP, NO_OPER, NO_ECOLE, NOCLASSE, NIVEAU, NOM_MAITRE, STAGE, TEMP_UTIL, "
               "EXPER, FORMAT) "
               "SELECT %1, %1, (i - 1) / 12 + 1, (i - 1) % 12 + 1, CASE i % 3 WHEN 0 THEN 'CE2' WHEN 1 THEN 'CM1' ELSE "
               "'CM2' END, "
               "'Maitre', i % 3, i % 5, i % 5, i % 4 FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2 - 1) "
               "INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOECOLE, NOCLASSE, NOELEVE, NOM, PRENOM, SEXE, CSP, FRANCO, "
               "T1_EVALN, T1_EVALD, T1_EVALA, T2_EVALN, T2_EVALD, T2_EVALA, T3_EVALN, T3_EVALD, T3_EVALA, "
               "T1_VITN, T1_VITD, T1_VITA, T2_VITN, T2_VITD, T2_VITA, T3_VITN, T3_VITD, T3_VITA) "
               "SELECT %1, %1, i / 25 / 12 + 1, (i / 25) % 12 + 1, i % 25 + 1, 'Nom', 'Prenom', 'F', abs(random()) % "
               "8, abs(random()) % 3, "
               "abs(random()) % 5, abs(random()) % 5, abs(random()) % 5, abs(random()) % 5, abs(random()) % 5, "
               "abs(random()) % 5, "
               "abs(random()) % 5, abs(random()) % 5, abs(random()) % 5, abs(random()) % 3, abs(random()) % 3, "
               "abs(random()) % 3, "
               "abs(random()) % 3, abs(random()) % 3, abs(random()) % 3, abs(random()) % 3, abs(random()) % 3, "
               "abs(random()) % 3 FROM n;")
        .arg(size.campaign)
        .arg(size.pupils)
        .arg(classes)
        .arg(schools);
}

// Returns the path of the filled database, building it only when the marker beside it is missing.
// Failure aborts the program, since no benchmark here can run without the data.
QString generate(const QString& folder) {
    const QString path = folder + QStringLiteral("/BDD.MDB");
    if (QFile::exists(path + QStringLiteral(".complete"))) {
        return path;
    }
    QDir().mkpath(folder);
    // A file without its marker is left from a build that did not finish, so it is dropped and
    // made again.
    QFile::remove(path);
    std::fprintf(stderr, "Generating %s (4,000,000 pupils), once...\n", qPrintable(path));
    if (!createDatabase(path)) {
        std::abort();
    }
    auto connection = Connection::open(path, false);
    QString script = QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;");
    for (const CampaignSize& size : kCampaigns) {
        script += campaignScript(size);
    }
    script += QStringLiteral("COMMIT;");
    if (!connection || !connection->executeScript(script)) {
        std::fprintf(stderr, "generation failed: %s\n", connection ? qPrintable(connection->lastError()) : "open");
        std::abort();
    }
    // Created last, once the commit has succeeded, since its presence alone makes later runs skip
    // generation.
    QFile marker(path + QStringLiteral(".complete"));
    marker.open(QIODevice::WriteOnly);
    return path;
}

std::shared_ptr<Database> database() {
    // Initialised on the first call, so generation happens at most once per process and in the
    // setup of a benchmark, outside its timed loop.
    static std::shared_ptr<Database> opened = [] {
        auto result = Database::open(generate(QDir::tempPath() + QStringLiteral("/kestrane_store_bench")));
        if (!result) {
            std::fprintf(stderr, "%s\n", qPrintable(result.message()));
            std::abort();
        }
        return *result;
    }();
    return opened;
}

// Runs `jet` as the scratch query with the campaign (and level) set, reading
// every row, as the results code does.
void runQuery(benchmark::State& state, const QString& jet, bool withLevel) {
    std::shared_ptr<Database> db = database();
    static_cast<void>(db->deleteQueryDef(QStringLiteral("RQU_LIBRE")));  // absent the first time
    auto query = db->createQueryDef(QStringLiteral("RQU_LIBRE"), jet);
    // Parameters are set once and hold for every iteration. X_NIV is set only on request, as some
    // texts name the level themselves.
    if (!query || !query->setParameter(QStringLiteral("NUM_CAMP"), static_cast<int>(state.range(0))) ||
        (withLevel && !query->setParameter(QStringLiteral("X_NIV"), QStringLiteral("CM1")))) {
        state.SkipWithError("query setup failed");
        return;
    }
    qint64 rows = 0;
    for (auto _ : state) {
        auto recordset = query->openRecordset();
        if (!recordset) {
            state.SkipWithError(qPrintable(recordset.message()));
            return;
        }
        for (bool row = (*recordset)->hasCurrent(); row; row = *(*recordset)->moveNext()) {
            ++rows;
        }
    }
    // The total covers all iterations, so dividing gives the rows of one pass.
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}

// The filter leaves zeros out of the mean. The level is a literal in the text, so X_NIV is not
// set.
void BM_Mean(benchmark::State& state) {
    runQuery(
        state,
        "SELECT Avg([T2_EVALD]) AS [moyenne] FROM VIEW_RAPPORT WHERE [T2_EVALD] > 0 and (VIEW_RAPPORT.NIVEAU=\"CM1\");",
        false);
}

void BM_Distribution(benchmark::State& state) {
    runQuery(state,
             "SELECT DISTINCTROW VIEW_RAPPORT.T1_EVALN AS ITEM, Count(VIEW_RAPPORT.T1_EVALN) AS nb_item, "
             "VIEW_RAPPORT.NIVEAU From VIEW_RAPPORT GROUP BY VIEW_RAPPORT.T1_EVALN, VIEW_RAPPORT.NIVEAU HAVING "
             "((VIEW_RAPPORT.NIVEAU=\"CM1\"));",
             false);
}

void BM_SpeedCount(benchmark::State& state) {
    runQuery(state,
             "SELECT Count([T1_VITN]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.T1_VITN=1)) and "
             "VIEW_RAPPORT.NIVEAU = \"CM1\";",
             false);
}

void BM_WeakResults(benchmark::State& state) { runQuery(state, results::ResultQueryTexts().requete_faibles(), true); }

// VIEW_CAMP takes the level as a parameter, as BM_ViewCampCount also shows, so the last argument
// is true although the text names no level.
void BM_FlatSort(benchmark::State& state) {
    runQuery(state,
             "SELECT DISTINCTROW VIEW_CAMP.CSP AS ITEM, Count(VIEW_CAMP.CSP) AS nb_item From VIEW_CAMP GROUP BY "
             "VIEW_CAMP.CSP",
             true);
}

// The row count of VIEW_CAMP that enables the analysis and report tabs.
void BM_ViewCampCount(benchmark::State& state) {
    std::shared_ptr<Database> db = database();
    auto view = db->queryDef(QStringLiteral("VIEW_CAMP"));
    if (!view || !view->setParameter(QStringLiteral("NUM_CAMP"), static_cast<int>(state.range(0))) ||
        !view->setParameter(QStringLiteral("X_NIV"), QStringLiteral("CM1"))) {
        state.SkipWithError("VIEW_CAMP cannot be set up");
        return;
    }
    for (auto _ : state) {
        auto recordset = view->openRecordset();
        benchmark::DoNotOptimize(*(*recordset)->recordCount());
    }
}

// Registers a benchmark twice, once for each campaign queried, so that the same work is timed on
// 1,000,000 and on 5,000 pupils.
#define KESTRANE_CAMPAIGNS(bm) BENCHMARK(bm)->Arg(kBigCampaign)->Arg(kSmallCampaign)->Unit(benchmark::kMillisecond)
KESTRANE_CAMPAIGNS(BM_Mean);
KESTRANE_CAMPAIGNS(BM_Distribution);
KESTRANE_CAMPAIGNS(BM_SpeedCount);
KESTRANE_CAMPAIGNS(BM_WeakResults);
KESTRANE_CAMPAIGNS(BM_FlatSort);
KESTRANE_CAMPAIGNS(BM_ViewCampCount);

}  // namespace
}  // namespace kestrane::store

BENCHMARK_MAIN();
