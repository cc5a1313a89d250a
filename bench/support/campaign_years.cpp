/*
 * Builds a work folder whose database holds a number of school years, or reuses a finished one.
 * yearsWorkFolder creates the database, joins the scripts of the years into one transaction and
 * runs it on a single connection. The marker file is created only after that succeeds, so a folder
 * without it is deleted and built again at the next call. On failure the caller gets an empty
 * string.
 */
#include "campaign_years.h"

#include "bench_folder.h"

#include "store/delivered_database.h"
#include "store/sqlite_handles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace kestrane::bench {

namespace {

// One school year: its campaign, the import operation that brought its
// schools, then schools, classes, pupils, answers and item values.
QString yearScript(int campaign) {
    // %1 is the campaign, %2 the same number padded to two digits for the dates (3 gives
    // 2003-09-15; this holds up to 99), %3 the schools and %4 the pupils. Order matters, as later
    // statements select from tables filled by earlier ones. The temporary table has 3 × 3 × 3 = 27
    // rows: i = 13 gives TRIM 2, EPREUVE D, NO_ITEM 2. It is dropped at the end so that the next
    // year's script can create it again. An answer is 1 in seven draws of ten, 0 in two and 9 in
    // one.
    return QStringLiteral(
               "INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (%1, 'Année %1', '20%2-09-15');"
               "INSERT INTO OPERATION (NO_CAMP, NO_OPER, DATE, NB_ELEVE, LIBELLE) "
               "VALUES (%1, %1, '20%2-10-01', %4, 'Importation des écoles');"
               "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %3) "
               "INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE, NOM_ECOLE, NOM_COMM, NOM_COLL, NOM_COMC, ZEP, BCD, "
               "DATE_EXP) SELECT %1, %1, i, 'Ecole Jules Ferry ' || i, 'Saint-Aubin', 'Collège Albert Camus', "
               "'Montfort', i % 3, i % 4, '20%2-06-10' FROM s;"
               "INSERT INTO C_CLASSE (NO_CAMP, NO_OPER, NO_ECOLE, NOCLASSE, NIVEAU, NOM_MAITRE, STAGE, TEMP_UTIL, "
               "EXPER, FORMAT) SELECT %1, %1, NO_ECOLE, c.n, c.niveau, 'Mme MARTIN', c.n % 3, NO_ECOLE % 5, "
               "NO_ECOLE % 5, c.n % 4 FROM C_ECOLE, (SELECT 1 AS n, 'CE2' AS niveau UNION ALL SELECT 2, 'CM1' "
               "UNION ALL SELECT 3, 'CM2') AS c WHERE NO_CAMP = %1;"
               "WITH RECURSIVE p(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM p WHERE i < 22) "
               "INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOECOLE, NOCLASSE, NOELEVE, NOM, PRENOM, SEXE, DATE_NAIS, "
               "CSP, FRANCO, T1_EVALN, T1_EVALD, T1_EVALA, T2_EVALN, T2_EVALD, T2_EVALA, T3_EVALN, T3_EVALD, "
               "T3_EVALA, T1_VITN, T1_VITD, T1_VITA, T2_VITN, T2_VITD, T2_VITA, T3_VITN, T3_VITD, T3_VITA) "
               "SELECT %1, %1, NO_ECOLE, NOCLASSE, i, 'LEFÈVRE ' || i, 'Clémence', "
               "CASE i % 2 WHEN 0 THEN 'F' ELSE 'G' END, '199' || (i % 4) || '-0' || (1 + i % 9) || '-1' || (i % 9), "
               "abs(random()) % 8, abs(random()) % 3, abs(random()) % 5, abs(random()) % 5, abs(random()) % 5, "
               "abs(random()) % 5, abs(random()) % 5, abs(random()) % 5, abs(random()) % 5, abs(random()) % 5, "
               "abs(random()) % 5, abs(random()) % 3, abs(random()) % 3, abs(random()) % 3, abs(random()) % 3, "
               "abs(random()) % 3, abs(random()) % 3, abs(random()) % 3, abs(random()) % 3, abs(random()) % 3 "
               "FROM C_CLASSE, p WHERE NO_CAMP = %1;"
               "CREATE TEMP TABLE answers AS WITH RECURSIVE a(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM a "
               "WHERE i < 26) SELECT i / 9 + 1 AS TRIM, substr('NDA', i / 3 % 3 + 1, 1) AS EPREUVE, i % 3 + 1 AS "
               "NO_ITEM FROM a;"
               "INSERT INTO C_ITEM (NO_CAMP, NO_OPER, NOECOLE, NOCLASSE, NOELEVE, TRIM, EPREUVE, NO_ITEM, REPONSE) "
               "SELECT %1, %1, NOECOLE, NOCLASSE, NOELEVE, TRIM, EPREUVE, NO_ITEM, "
               "substr('1110019111', abs(random()) % 10 + 1, 1) FROM C_ELEVE, temp.answers WHERE NO_CAMP = %1;"
               "INSERT INTO C_VALITEM (NO_CAMP, NO_OPER, NOECOLE, TRIM, EPREUVE, NO_ITEM, LIBELLE, VALEUR) "
               "SELECT %1, %1, NO_ECOLE, TRIM, EPREUVE, NO_ITEM, 'Item ' || NO_ITEM, 1 + abs(random()) % 3 "
               "FROM C_ECOLE, temp.answers WHERE NO_CAMP = %1;"
               "DROP TABLE temp.answers;")
        .arg(campaign)
        .arg(campaign, 2, 10, QLatin1Char('0'))
        .arg(kYearSchools)
        .arg(kYearPupils);
}

}  // namespace

QString yearsWorkFolder(int campaigns) {
    const QString folder = benchFolder(QStringLiteral("kestrane_years_bench/%1").arg(campaigns));
    // A marker file tells that a build finished.
    const QString marker = folder + QStringLiteral("complete");
    if (QFileInfo::exists(marker)) {
        return folder;
    }
    // Clears what an unfinished build left, so that createDatabase starts in an empty folder.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1String(store::kDatabaseFileName);
    if (Status created = store::createDatabase(path); !created) {
        std::fprintf(stderr, "%s\n", qPrintable(created.message()));
        return QString();
    }
    // One transaction for all the years spares SQLite a commit after each statement, and a script
    // that fails leaves no partial years behind.
    QString script = QStringLiteral("BEGIN;");
    for (int campaign = 1; campaign <= campaigns; ++campaign) {
        script += yearScript(campaign);
    }
    script += QStringLiteral("COMMIT;");
    Result<store::Connection> connection = store::Connection::open(path, false);
    const Status filled = connection ? connection->executeScript(script) : connection.status();
    QFile done(marker);
    // The marker is opened only if the script succeeded, because || stops at the first true
    // operand; the message below then tells which of the two failed.
    if (!filled || !done.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s\n", qPrintable(filled ? done.errorString() : filled.message()));
        return QString();
    }
    return folder;
}

}  // namespace kestrane::bench
