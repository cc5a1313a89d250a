/*
 * Finds the indexes with a key column ordered by the program's collation and replaces them within
 * one savepoint. The list is read in full before anything is written. Each entry is then handled
 * by its table and origin, and the query planning runs last to make its dropped indexes again. The
 * helpers stop at the first failure, which the entry point answers by rolling the savepoint back.
 */
#include "store/stock_indexes.h"

#include "store/database.h"
#include "store/latin1_collation.h"
#include "store/query_planning.h"
#include "store/schema_script.h"
#include "store/sqlite_handles.h"

#include <QRegularExpression>

namespace kestrane::store {

namespace {

constexpr const char* kSavepoint = "kestrane_stock_indexes";

// An index of which at least one key column uses the program's collation.
struct FoldingIndex {
    QString table;
    QString name;
    QString origin;  // "c" for CREATE INDEX, "u" or "pk" for a constraint of its table
};

Result<QList<FoldingIndex>> foldingIndexes(const Connection& connection) {
    Result<Statement> query = connection.prepare(QStringLiteral(
        "SELECT t.name, i.name, i.origin "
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
        found.append({query->value(0).toString(), query->value(1).toString(), query->value(2).toString()});
    }
    // The loop ends both at the last row and on an error; only the status tells a full list from a
    // partial one.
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
    // The match runs to the last closing parenthesis before the first semicolon, so nested
    // parentheses stay inside it. The definition must therefore hold no semicolon, and the text is
    // returned without one.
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
    // The rows wait in a temporary table because the DROP takes the old ones away. Their rowid is
    // written back explicitly, since a plain INSERT would number them afresh: rows 1, 2 and 5
    // would become 1, 2 and 3.
    return connection.executeScript(
        QStringLiteral("CREATE TEMP TABLE kestrane_stored_rows AS SELECT rowid AS ROW_NUMBER, NAME, SQL, PARAMETERS "
                       "FROM main.%1; DROP TABLE main.%1; %2; "
                       "INSERT INTO main.%1 (rowid, NAME, SQL, PARAMETERS) "
                       "SELECT ROW_NUMBER, NAME, SQL, PARAMETERS FROM temp.kestrane_stored_rows; "
                       "DROP TABLE temp.kestrane_stored_rows;")
            .arg(table, *definition));
}

// The indexes that the result queries' planning makes are dropped, with
// their statistics, and made again in their new form by the planning.
Status rebuildAll(const Connection& connection, const QList<FoldingIndex>& indexes) {
    // One remake replaces every unique index of the table, so further entries for it need no work.
    bool storedQueriesDone = false;
    for (const FoldingIndex& index : indexes) {
        Status remade;
        if (index.table.compare(QLatin1String(kStoredQueryTable), Qt::CaseInsensitive) == 0 && index.origin == u"u") {
            if (!storedQueriesDone) {
                remade = remakeStoredQueryTable(connection);
                storedQueriesDone = true;
            }
        } else if (index.origin == u"c" && isPlannedIndex(index.name)) {
            // SQLite refuses to drop an index that belongs to a constraint, so only origin "c" may
            // come here.
            remade = connection.executeScript(QStringLiteral("DROP INDEX main.%1;").arg(quoteIdentifier(index.name)));
        } else {
            remade = cannotRemake(index);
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
    // Unlike BEGIN, a savepoint also works inside a transaction that is already open.
    if (Status begun = connection.executeScript(QStringLiteral("SAVEPOINT %1;").arg(savepoint)); !begun) {
        return begun;
    }
    if (Status rebuilt = rebuildAll(connection, *indexes); !rebuilt) {
        // ROLLBACK TO undoes the changes but keeps the savepoint open, so RELEASE must follow. If
        // the undoing fails too, both messages are returned, the cause first.
        if (Status undone = connection.executeScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1;").arg(savepoint));
            !undone) {
            return Status::failure(rebuilt.message() + QLatin1Char('\n') + undone.message());
        }
        return rebuilt;
    }
    return connection.executeScript(QStringLiteral("RELEASE %1;").arg(savepoint));
}

}  // namespace kestrane::store
