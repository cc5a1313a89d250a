#include "store/query_planning.h"

#include "store/latin1_collation.h"
#include "store/sqlite_handles.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

namespace kestrane::store {

namespace {

struct PlannedIndex {
    const char* name;
    const char* table;
    const char* columns;
    // The sqlite_stat1 figures: rows of the table, then rows per distinct
    // value of the first column, of the first two columns, and so on, for
    // 4 campaigns of 1,000,000 pupils, 25 pupils a class, 4 classes a school.
    const char* stat;
};

constexpr PlannedIndex kPlannedIndexes[] = {
    {"C_ECOLE_KEY", "C_ECOLE", "NO_CAMP, NO_ECOLE", "40000 10000 1"},
    {"C_CLASSE_KEY", "C_CLASSE", "NO_CAMP, NO_ECOLE, NOCLASSE", "160000 40000 4 1"},
    // The level follows the class's key and is ordered by SQLite's own
    // NOCASE, so that the stock sqlite3 tool can check the index: no index
    // orders by the column's collation, so none can seek the level, and
    // the classes are read, covered, by campaign or by school instead.
    {"C_CLASSE_NIVEAU", "C_CLASSE",
     "NO_CAMP, NO_ECOLE, NOCLASSE, NIVEAU COLLATE NOCASE, STAGE, TEMP_UTIL, EXPER, FORMAT",
     "160000 40000 4 1 1 1 1 1 1"},
    {"C_ELEVE_KEY", "C_ELEVE", "NO_CAMP, NOECOLE, NOCLASSE", "4000000 1000000 100 25"},
    {"C_ELEVE_RESULTS", "C_ELEVE",
     "NO_CAMP, NOECOLE, NOCLASSE, T1_EVALN, T1_EVALD, T1_EVALA, T2_EVALN, T2_EVALD, T2_EVALA, T3_EVALN, T3_EVALD, "
     "T3_EVALA, T1_VITN, T1_VITD, T1_VITA, T2_VITN, T2_VITD, T2_VITA, T3_VITN, T3_VITD, T3_VITA, CSP, FRANCO",
     "4000000 1000000 100 25 5 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"},
};

constexpr const char* kSavepoint = "kestrane_query_planning";

// `sql` compiled with `values` bound to its parameters in turn.
Result<Statement> bound(const Connection& connection, const QString& sql, const QVariantList& values) {
    Result<Statement> statement = connection.prepare(sql);
    for (int i = 0; statement && i < values.size(); ++i) {
        if (Status given = statement->bind(i + 1, values.at(i)); !given) {
            return given;
        }
    }
    return statement;
}

// The first column of every row of `sql` run with `values` bound.
Result<QStringList> texts(const Connection& connection, const QString& sql, const QVariantList& values) {
    Result<Statement> statement = bound(connection, sql, values);
    if (!statement) {
        return statement.status();
    }
    QStringList found;
    Status status;
    while (statement->step(&status)) {
        found << statement->value(0).toString();
    }
    if (!status) {
        return status;
    }
    return found;
}

Result<bool> schemaHolds(const Connection& connection, const char* type, const char* name) {
    Result<QStringList> found =
        texts(connection, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = ? AND name = ?"),
              {QString::fromLatin1(type), QString::fromLatin1(name)});
    if (!found) {
        return found.status();
    }
    return !found->isEmpty();
}

// True when a planned index orders text through the program's collation, as
// an earlier Kestrane made it: it is left for the compaction, which brings
// the database to its new form (rebuildIndexesOnStockCollations) and leaves
// the earlier file as it was.
Result<bool> leftForTheCompaction(const Connection& connection) {
    for (const PlannedIndex& index : kPlannedIndexes) {
        Result<QStringList> folding = texts(
            connection, QStringLiteral("SELECT name FROM pragma_index_xinfo(?) WHERE key AND coll = ? COLLATE NOCASE"),
            {QString::fromLatin1(index.name), QString::fromLatin1(kLatin1Collation)});
        if (!folding || !folding->isEmpty()) {
            return folding ? Result<bool>(true) : Result<bool>(folding.status());
        }
    }
    return false;
}

// True when every planned index exists with its statistics, or is left for
// the compaction.
Result<bool> prepared(const Connection& connection) {
    Result<bool> left = leftForTheCompaction(connection);
    if (!left || *left) {
        return left;
    }
    Result<bool> statistics = schemaHolds(connection, "table", "sqlite_stat1");
    if (!statistics || !*statistics) {
        return statistics;
    }
    for (const PlannedIndex& index : kPlannedIndexes) {
        Result<bool> held = schemaHolds(connection, "index", index.name);
        if (!held || !*held) {
            return held;
        }
        Result<QStringList> stat =
            texts(connection, QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE tbl = ? AND idx = ?"),
                  {QString::fromLatin1(index.table), QString::fromLatin1(index.name)});
        if (!stat) {
            return stat.status();
        }
        if (*stat != QStringList{QString::fromLatin1(index.stat)}) {
            return false;
        }
    }
    return true;
}

Status run(const Connection& connection, const QString& sql, const QVariantList& values) {
    Result<Statement> statement = bound(connection, sql, values);
    return statement ? statement->run() : statement.status();
}

Status install(const Connection& connection) {
    QString ddl;
    for (const PlannedIndex& index : kPlannedIndexes) {
        ddl += QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3);")
                   .arg(QLatin1String(index.name), QLatin1String(index.table), QLatin1String(index.columns));
    }
    // Analysing the schema table gathers nothing but makes sqlite_stat1.
    ddl += QStringLiteral("ANALYZE sqlite_schema;");
    if (Status made = connection.executeScript(ddl); !made) {
        return made;
    }
    for (const PlannedIndex& index : kPlannedIndexes) {
        const QString table = QString::fromLatin1(index.table);
        const QString name = QString::fromLatin1(index.name);
        if (Status cleared =
                run(connection, QStringLiteral("DELETE FROM sqlite_stat1 WHERE tbl = ? AND idx = ?"), {table, name});
            !cleared) {
            return cleared;
        }
        if (Status added = run(connection, QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)"),
                               {table, name, QString::fromLatin1(index.stat)});
            !added) {
            return added;
        }
    }
    return Status::success();
}

}  // namespace

bool isPlannedIndex(const QString& name) {
    return std::any_of(std::begin(kPlannedIndexes), std::end(kPlannedIndexes), [&name](const PlannedIndex& index) {
        return name.compare(QLatin1String(index.name), Qt::CaseInsensitive) == 0;
    });
}

Status prepareQueryPlanning(const Connection& connection) {
    if (sqlite3_db_readonly(connection.handle(), "main") == 1) {
        return Status::success();  // the indexes only speed reading up
    }
    Result<bool> done = prepared(connection);
    if (!done || *done) {
        return done.status();
    }
    const QString savepoint = QString::fromLatin1(kSavepoint);
    if (Status begun = connection.executeScript(QStringLiteral("SAVEPOINT %1;").arg(savepoint)); !begun) {
        return begun;
    }
    if (Status installed = install(connection); !installed) {
        if (Status undone = connection.executeScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1;").arg(savepoint));
            !undone) {
            return Status::failure(installed.message() + QLatin1Char('\n') + undone.message());
        }
        return installed;
    }
    // Releasing commits; analysing the schema table again reloads the
    // statistics into the planner.
    return connection.executeScript(QStringLiteral("RELEASE %1; ANALYZE sqlite_schema;").arg(savepoint));
}

}  // namespace kestrane::store
