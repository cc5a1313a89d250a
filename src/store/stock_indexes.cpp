#include "store/stock_indexes.h"

#include "store/database.h"
#include "store/latin1_collation.h"
#include "store/query_planning.h"
#include "store/schema_script.h"
#include "store/sqlite_handles.h"

#include <QRegularExpression>

namespace kestrane::store {

namespace {

constexpr const char* kStockCollation = "NOCASE";
constexpr const char* kSavepoint = "kestrane_stock_indexes";

// An index of which at least one key column uses the program's collation.
struct FoldingIndex {
    QString table;
    QString name;
    bool unique = false;
    QString origin;  // "c" for CREATE INDEX, "u" or "pk" for a constraint of its table
    bool partial = false;
};

Result<QList<FoldingIndex>> foldingIndexes(const Connection& connection) {
    Result<Statement> query = connection.prepare(QStringLiteral(
        "SELECT t.name, i.name, i.\"unique\", i.origin, i.partial "
        "FROM sqlite_schema AS t, pragma_index_list(t.name) AS i WHERE t.type = 'table' "
        "AND EXISTS (SELECT 1 FROM pragma_index_xinfo(i.name) AS c WHERE c.key AND c.coll = ?1 COLLATE NOCASE) "
        "ORDER BY t.name, i.name"));
    if (!query) {
        return query.status();
    }
    if (Status bound = query->bind(1, QString::fromLatin1(kLatin1Collation)); !bound) {
        return bound;
    }
    QList<FoldingIndex> found;
    Status status;
    while (query->step(&status)) {
        found.append({query->value(0).toString(), query->value(1).toString(), query->value(2).toBool(),
                      query->value(3).toString(), query->value(4).toBool()});
    }
    if (!status) {
        return status;
    }
    return found;
}

Status cannotRemake(const FoldingIndex& index) {
    return Status::failure(QStringLiteral("L'index %1 de la table %2 n'est pas de ceux que Kestrane sait refaire.")
                               .arg(index.name, index.table));
}

// The stored queries' table as a new database defines it.
Result<QString> storedQueryTableDefinition() {
    static const QRegularExpression definition(
        QStringLiteral("CREATE TABLE %1 \\([^;]*\\)").arg(QLatin1String(kStoredQueryTable)));
    const QRegularExpressionMatch match = definition.match(schemaScript());
    if (!match.hasMatch()) {
        return Status::failure(
            QStringLiteral("La définition de la table %1 manque au programme.").arg(QLatin1String(kStoredQueryTable)));
    }
    return match.captured(0);
}

// Makes the stored queries' table again with its new definition, each row
// keeping its row number, which orders the stored queries.
Status remakeStoredQueryTable(const Connection& connection) {
    Result<QString> definition = storedQueryTableDefinition();
    if (!definition) {
        return definition.status();
    }
    const QString table = QLatin1String(kStoredQueryTable);
    return connection.executeScript(
        QStringLiteral("CREATE TEMP TABLE kestrane_stored_rows AS SELECT rowid AS ROW_NUMBER, NAME, SQL, PARAMETERS "
                       "FROM main.%1; DROP TABLE main.%1; %2; "
                       "INSERT INTO main.%1 (rowid, NAME, SQL, PARAMETERS) "
                       "SELECT ROW_NUMBER, NAME, SQL, PARAMETERS FROM temp.kestrane_stored_rows; "
                       "DROP TABLE temp.kestrane_stored_rows;")
            .arg(table, *definition));
}

// The CREATE INDEX text of `index` with NOCASE in place of the program's
// collation; every key column names its collation, so that none is taken
// from the column any more.
Result<QString> stockDefinition(const Connection& connection, const FoldingIndex& index) {
    Result<Statement> columns = connection.prepare(
        QStringLiteral("SELECT name, \"desc\", coll FROM pragma_index_xinfo(?1) WHERE key ORDER BY seqno"));
    if (!columns) {
        return columns.status();
    }
    if (Status bound = columns->bind(1, index.name); !bound) {
        return bound;
    }
    QStringList keys;
    Status status;
    while (columns->step(&status)) {
        if (columns->value(0).isNull()) {
            return cannotRemake(index);  // an expression
        }
        QString collation = columns->value(2).toString();
        if (collation.compare(QLatin1String(kLatin1Collation), Qt::CaseInsensitive) == 0) {
            collation = QLatin1String(kStockCollation);
        }
        keys << quoteIdentifier(columns->value(0).toString()) + QStringLiteral(" COLLATE ") + collation +
                    (columns->value(1).toBool() ? QStringLiteral(" DESC") : QString());
    }
    if (!status) {
        return status;
    }
    return QStringLiteral("CREATE %1INDEX main.%2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(index.name),
             quoteIdentifier(index.table), keys.join(QStringLiteral(", ")));
}

Result<bool> hasStatistics(const Connection& connection) {
    Result<Statement> query = connection.prepare(
        QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'sqlite_stat1'"));
    if (!query) {
        return query.status();
    }
    Status status;
    const bool found = query->step(&status);
    if (!status) {
        return status;
    }
    return found;
}

Status runBound(const Connection& connection, const QString& sql, const QVariantList& values) {
    Result<Statement> statement = connection.prepare(sql);
    if (!statement) {
        return statement.status();
    }
    if (Status bound = statement->bindAll(values); !bound) {
        return bound;
    }
    return statement->run();
}

// Makes a CREATE INDEX index again on NOCASE, keeping its planner statistics,
// which dropping it removes.
Status remakeIndex(const Connection& connection, const FoldingIndex& index) {
    if (index.origin != u"c" || index.partial) {
        return cannotRemake(index);
    }
    Result<QString> definition = stockDefinition(connection, index);
    if (!definition) {
        return definition.status();
    }
    Result<bool> statistics = hasStatistics(connection);
    if (!statistics) {
        return statistics.status();
    }
    if (*statistics) {
        const QString kept = QStringLiteral("kestrane_kept_stat");
        if (Status saved =
                runBound(connection,
                         QStringLiteral("CREATE TEMP TABLE %1 AS SELECT tbl, idx, stat FROM main.sqlite_stat1 "
                                        "WHERE tbl = ?1 AND idx = ?2")
                             .arg(kept),
                         {index.table, index.name});
            !saved) {
            return saved;
        }
        return connection.executeScript(QStringLiteral("DROP INDEX main.%1; %2; INSERT INTO main.sqlite_stat1 "
                                                       "SELECT tbl, idx, stat FROM temp.%3; DROP TABLE temp.%3;")
                                            .arg(quoteIdentifier(index.name), *definition, kept));
    }
    return connection.executeScript(
        QStringLiteral("DROP INDEX main.%1; %2;").arg(quoteIdentifier(index.name), *definition));
}

// The indexes that the result queries' planning makes are dropped, with
// their statistics, and made again in their new form by the planning.
Status rebuildAll(const Connection& connection, const QList<FoldingIndex>& indexes) {
    bool storedQueriesDone = false;
    for (const FoldingIndex& index : indexes) {
        Status remade;
        if (index.table.compare(QLatin1String(kStoredQueryTable), Qt::CaseInsensitive) == 0 && index.origin == u"u") {
            if (!storedQueriesDone) {
                remade = remakeStoredQueryTable(connection);
                storedQueriesDone = true;
            }
        } else if (index.origin == u"c" && isPlannedIndex(index.name)) {
            remade = connection.executeScript(QStringLiteral("DROP INDEX main.%1;").arg(quoteIdentifier(index.name)));
        } else {
            remade = remakeIndex(connection, index);
        }
        if (!remade) {
            return remade;
        }
    }
    return prepareQueryPlanning(connection);
}

}  // namespace

Status rebuildIndexesOnStockCollations(const Connection& connection) {
    Result<QList<FoldingIndex>> indexes = foldingIndexes(connection);
    if (!indexes) {
        return indexes.status();
    }
    if (indexes->isEmpty()) {
        return Status::success();
    }
    const QString savepoint = QString::fromLatin1(kSavepoint);
    if (Status begun = connection.executeScript(QStringLiteral("SAVEPOINT %1;").arg(savepoint)); !begun) {
        return begun;
    }
    if (Status rebuilt = rebuildAll(connection, *indexes); !rebuilt) {
        if (Status undone = connection.executeScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1;").arg(savepoint));
            !undone) {
            return Status::failure(rebuilt.message() + QLatin1Char('\n') + undone.message());
        }
        return rebuilt;
    }
    return connection.executeScript(QStringLiteral("RELEASE %1;").arg(savepoint));
}

}  // namespace kestrane::store
