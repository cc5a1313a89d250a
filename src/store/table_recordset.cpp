/*
 * Reads and writes one table through short SQL statements built on its row id. The fetch methods
 * only compose the tail of a SELECT; fetchOne prepares it, binds the values and returns at most
 * one row. Table and column names enter the SQL as quoted text, while values are bound to
 * placeholders. A fetch returns a failure when its statement fails and an empty optional when no
 * row fits.
 */
#include "store/table_recordset.h"

namespace kestrane::store {

Result<std::unique_ptr<Recordset>> TableRecordset::open(std::shared_ptr<Database> database, const QString& table) {
    if (!database->tableExists(table)) {
        return Status::failure(QStringLiteral("La table « %1 » n'existe pas.").arg(table));
    }
    const Result<QString> rowId = database->rowIdName(table);
    if (!rowId) {
        return rowId.status();
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<TableRecordset> recordset(new TableRecordset(database, quoteIdentifier(table), *rowId));
    // With LIMIT 0 the probe reads no row, yet its prepared statement still describes the table's
    // columns.
    Result<Statement> probe =
        database->connection().prepare(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(recordset->table_));
    return openOnFirstRow(std::move(recordset), std::move(probe));
}

Result<std::optional<Recordset::Row>> TableRecordset::fetchOne(const QString& tail, const QVariantList& values) {
    // One arg() call fills all three places without scanning the inserted text again, so a tail
    // holding LIKE '%1' stays as it is.
    Result<Statement> query =
        database_->connection().prepare(QStringLiteral("SELECT %1, * FROM %2 %3").arg(rowId_, table_, tail));
    if (!query) {
        return query.status();
    }
    // SQLite numbers its parameters from 1, and the values must come in the order of the tail's
    // marks.
    for (int i = 0; i < values.size(); ++i) {
        if (Status bound = query->bind(i + 1, values[i]); !bound) {
            return bound;
        }
    }
    Status status;
    if (!query->step(&status)) {
        if (!status) {
            return status;
        }
        return std::optional<Row>();
    }
    // The row id is selected ahead of the table's columns, so column 0 is the key. A table of
    // three columns gives four here, and columns 1 to 3 become the values.
    Row row{query->value(0), {}};
    for (int i = 1; i < query->columnCount(); ++i) {
        row.values << query->value(i);
    }
    return std::optional<Row>(std::move(row));
}

Result<std::optional<Recordset::Row>> TableRecordset::fetchEnd(Direction direction) {
    return fetchOne(direction == Direction::Forward ? QStringLiteral("ORDER BY %1 LIMIT 1").arg(rowId_)
                                                    : QStringLiteral("ORDER BY %1 DESC LIMIT 1").arg(rowId_),
                    {});
}

Result<std::optional<Recordset::Row>> TableRecordset::fetchFrom(const QVariant& key, int distance,
                                                                Direction direction) {
    // The search starts beside the key, whose own row need not exist any more. With row ids 10,
    // 12, 15 and 20, going forward from 10 by a distance of 2 skips 12 (OFFSET 1) and gives 15.
    // Backward, the descending order makes the nearest lower row come first.
    const QString tail = direction == Direction::Forward
                             ? QStringLiteral("WHERE %1 > ? ORDER BY %1 LIMIT 1 OFFSET ?").arg(rowId_)
                             : QStringLiteral("WHERE %1 < ? ORDER BY %1 DESC LIMIT 1 OFFSET ?").arg(rowId_);
    return fetchOne(tail, {key, distance - 1});
}

Result<std::optional<Recordset::Row>> TableRecordset::fetchMatch(const QString& condition, const QVariantList& values,
                                                                 Direction direction) {
    const QString tail =
        QStringLiteral("WHERE (%1) ORDER BY %2 %3 LIMIT 1")
            .arg(condition, rowId_, direction == Direction::Forward ? QString() : QStringLiteral("DESC"));
    return fetchOne(tail, values);
}

Result<std::optional<Recordset::Row>> TableRecordset::fetchKey(const QVariant& key) {
    return fetchOne(QStringLiteral("WHERE %1 = ?").arg(rowId_), {key});
}

Result<qint64> TableRecordset::countRows() {
    Result<Statement> query = database_->connection().prepare(QStringLiteral("SELECT count(*) FROM %1").arg(table_));
    if (!query) {
        return query.status();
    }
    Status status;
    if (!query->step(&status)) {
        // count(*) gives a row even for an empty table, so no row at all is a failure.
        return status.ok() ? Status::failure(QStringLiteral("Comptage impossible.")) : status;
    }
    return query->value(0).toLongLong();
}

// A key means an update of that row, no key an insertion. Only the listed fields are written: with
// a key and fields 0 and 2, the update binds values 0 and 2, then the key. An insertion leaves the
// other columns to their defaults.
Status TableRecordset::writeRow(const std::optional<QVariant>& key, const QVariantList& values,
                                const std::set<int>& fields) {
    QStringList columns;
    QVariantList bound;
    for (int index : fields) {
        columns << quoteIdentifier(fieldNames().at(index));
        bound << values.at(index);
    }
    QString sql;
    if (key) {
        // An UPDATE needs at least one assignment, and with no field listed there is nothing to
        // write.
        if (columns.isEmpty()) {
            return Status::success();
        }
        QStringList assignments;
        for (const QString& column : columns) {
            assignments << column + QStringLiteral(" = ?");
        }
        sql =
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table_, assignments.join(QStringLiteral(", ")), rowId_);
        // The key's mark is the last one in the statement, so the key is bound last.
        bound << *key;
    } else if (columns.isEmpty()) {
        // SQLite does not accept an empty column list, hence this separate form.
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_);
    } else {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) {
            marks << QStringLiteral("?");
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table_, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    Result<Statement> statement = database_->connection().prepare(sql);
    if (!statement) {
        return statement.status();
    }
    for (int i = 0; i < bound.size(); ++i) {
        if (Status ok = statement->bind(i + 1, bound[i]); !ok) {
            return ok;
        }
    }
    return statement->run();
}

}  // namespace kestrane::store
