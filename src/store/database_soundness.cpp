#include "store/database_soundness.h"

#include "store/sqlite_handles.h"

#include <QHashFunctions>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace kestrane::store {

namespace {

constexpr const char* kDigestFunction = "kestrane_entry_digest";

Status damaged(const QString& finding) {
    return Status::failure(QStringLiteral("La base de données est endommagée : %1").arg(finding));
}

// Spreads the bits of a hash, so that the sum of many is as good a digest as
// each of them.
quint64 mixed(quint64 value) {
    // Each step can be reversed (a xor with a shifted copy, a product with an odd number modulo
    // 2^64), so two different values never become equal here.
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9ULL;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// Adds `word` to the running hash `hash`.
quint64 combined(quint64 hash, quint64 word) { return (hash ^ word) * 0x100000001B3ULL + 0x9E3779B97F4A7C15ULL; }

// The hash of one entry: each value's type and its bytes as stored.
quint64 entryHash(int argc, sqlite3_value** argv) {
    // The table scan and the index scan hash the same row separately, so the result may depend on
    // nothing but the values and their order. A NULL adds its type alone.
    quint64 hash = 0xCBF29CE484222325ULL;
    for (int i = 0; i < argc; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        // Including the type keeps the integer 1 apart from the real 1.0, and NULL apart from an
        // empty text.
        hash = combined(hash, static_cast<quint64>(type));
        switch (type) {
        case SQLITE_INTEGER:
            hash = combined(hash, static_cast<quint64>(sqlite3_value_int64(argv[i])));
            break;
        case SQLITE_FLOAT: {
            const double value = sqlite3_value_double(argv[i]);
            quint64 bits = 0;
            // Copies the bit pattern; a cast would turn 1.5 into 1 and lose the fraction.
            std::memcpy(&bits, &value, sizeof bits);
            hash = combined(hash, bits);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The pointer must be fetched before the size: sqlite3_value_text() may convert the
            // value to UTF-8, and the byte count has to be that of the converted text.
            const void* bytes = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(argv[i]))
                                                    : sqlite3_value_blob(argv[i]);
            const int size = sqlite3_value_bytes(argv[i]);
            hash = combined(hash, static_cast<quint64>(size));
            hash = combined(hash, qHashBits(bytes, static_cast<size_t>(size), 0));
            break;
        }
        default:
            break;
        }
        hash = mixed(hash);
    }
    return hash;
}

// SQLite zeroes the sum on the first call and hands back the same memory for each later row. The
// unsigned addition wraps modulo 2^64, so row order has no effect; unlike with xor, two equal
// hashes do not cancel out.
void digestStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
    auto* sum = static_cast<quint64*>(sqlite3_aggregate_context(context, sizeof(quint64)));
    if (sum == nullptr) {
        sqlite3_result_error_nomem(context);
        return;
    }
    *sum += entryHash(argc, argv);
}

void digestFinal(sqlite3_context* context) {
    // Size 0 asks for the existing sum without allocating one. Null means that no row was read, so
    // an empty table and its empty index both give 0.
    auto* sum = static_cast<quint64*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(sum == nullptr ? 0 : *sum));
}

struct IndexKeys {
    QString name;
    QStringList columns;  // quoted
    bool plain = true;    // on columns of the whole table
};

struct TableIndexes {
    QString table;
    bool withRowid = true;
    QList<IndexKeys> indexes;

    bool plain() const {
        return withRowid && std::all_of(indexes.begin(), indexes.end(), [](const IndexKeys& i) { return i.plain; });
    }
};

Result<QList<QVariantList>> rows(const Connection& connection, const QString& sql, const QVariantList& values) {
    Result<Statement> statement = connection.prepare(sql);
    if (!statement) {
        return statement.status();
    }
    if (Status bound = statement->bindAll(values); !bound) {
        return bound;
    }
    QList<QVariantList> found;
    Status status;
    while (statement->step(&status)) {
        QVariantList row;
        for (int i = 0; i < statement->columnCount(); ++i) {
            row << statement->value(i);
        }
        found << row;
    }
    // The loop stops at the end of the rows and on an error alike; only the status tells a
    // complete result from a truncated one.
    if (!status) {
        return status;
    }
    return found;
}

Result<IndexKeys> indexKeys(const Connection& connection, const QString& index, bool partial) {
    Result<QList<QVariantList>> columns =
        rows(connection, QStringLiteral("SELECT cid, name FROM pragma_index_info(?1) ORDER BY seqno"), {index});
    if (!columns) {
        return columns.status();
    }
    IndexKeys keys{index, {}, !partial};
    for (const QVariantList& column : *columns) {
        // SQLite reports a negative cid for a key that is no ordinary column, such as an
        // expression. One such key rules out the digest for the whole table.
        keys.plain = keys.plain && column[0].toInt() >= 0;
        keys.columns << quoteIdentifier(column[1].toString());
    }
    return keys;
}

Result<QList<TableIndexes>> indexedTables(const Connection& connection) {
    // The underscore is escaped because LIKE would otherwise take it for any character and also
    // skip a user table named, say, sqliteX1.
    Result<QList<QVariantList>> tables =
        rows(connection,
             QStringLiteral("SELECT name, wr FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
             {});
    if (!tables) {
        return tables.status();
    }
    QList<TableIndexes> found;
    for (const QVariantList& table : *tables) {
        TableIndexes entry{table[0].toString(), table[1].toInt() == 0, {}};
        Result<QList<QVariantList>> indexes =
            rows(connection, QStringLiteral("SELECT name, partial FROM pragma_index_list(?1)"), {entry.table});
        if (!indexes) {
            return indexes.status();
        }
        for (const QVariantList& index : *indexes) {
            Result<IndexKeys> keys = indexKeys(connection, index[0].toString(), index[1].toInt() != 0);
            if (!keys) {
                return keys.status();
            }
            entry.indexes << *keys;
        }
        // A table without indexes has nothing to compare, so it is left out.
        if (!entry.indexes.isEmpty()) {
            found << entry;
        }
    }
    return found;
}

// For an index on a and b this gives kestrane_entry_digest(rowid, a, b), with the column names
// quoted. The rowid ties the values to their row: without it, two rows with swapped values would
// give the same sum.
QString digestOf(const IndexKeys& index) {
    return QStringLiteral("%1(rowid, %2)").arg(QLatin1String(kDigestFunction), index.columns.join(u", "));
}

// The first finding of SQLite's integrity check of `table`, or success.
Status integrityOfTable(const Connection& connection, const QString& table) {
    Result<QList<QVariantList>> findings =
        rows(connection, QStringLiteral("PRAGMA integrity_check(%1)").arg(quoteIdentifier(table)), {});
    if (!findings) {
        return findings.status();
    }
    const QString first = findings->isEmpty() ? QString() : findings->first().value(0).toString();
    return first == u"ok" ? Status::success() : damaged(first);
}

Status tableAgreement(const Connection& connection, const TableIndexes& table) {
    const QString name = quoteIdentifier(table.table);
    QStringList digests;
    for (const IndexKeys& index : table.indexes) {
        digests << digestOf(index);
    }
    // One scan of the table computes the digests of all its indexes; NOT INDEXED keeps SQLite from
    // answering out of an index, which would compare that index with itself. Both texts go into a
    // single arg() call, so a column name containing %2 is not replaced.
    Result<QList<QVariantList>> fromRows = rows(
        connection, QStringLiteral("SELECT count(*), %1 FROM main.%2 NOT INDEXED").arg(digests.join(u", "), name), {});
    if (!fromRows) {
        return fromRows.status();
    }
    for (int i = 0; i < table.indexes.size(); ++i) {
        const IndexKeys& index = table.indexes[i];
        // INDEXED BY makes SQLite use this very index or fail to prepare the statement.
        Result<QList<QVariantList>> fromIndex = rows(connection,
                                                     QStringLiteral("SELECT count(*), %1 FROM main.%2 INDEXED BY %3")
                                                         .arg(digestOf(index), name, quoteIdentifier(index.name)),
                                                     {});
        if (!fromIndex) {
            return fromIndex.status();
        }
        const QVariantList& expected = fromRows->first();
        const QVariantList& found = fromIndex->first();
        // Column 0 is the row count, so index i has its digest in column i + 1: with two indexes,
        // the second is compared with expected[2].
        if (found[0] != expected[0] || found[1] != expected[i + 1]) {
            return damaged(QStringLiteral("l'index %1 ne correspond pas aux lignes de la table %2 "
                                          "(%3 entrées pour %4 lignes)")
                               .arg(index.name, table.table)
                               .arg(found[0].toLongLong())
                               .arg(expected[0].toLongLong()));
        }
    }
    return Status::success();
}

}  // namespace

Status indexAgreement(const Connection& connection) {
    // Must come before the comparisons, whose SQL calls this function. The -1 accepts any number
    // of arguments, since indexes differ in their number of columns.
    if (sqlite3_create_function_v2(connection.handle(), kDigestFunction, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, nullptr, digestStep, digestFinal, nullptr) != SQLITE_OK) {
        return Status::failure(connection.lastError());
    }
    Result<QList<TableIndexes>> tables = indexedTables(connection);
    if (!tables) {
        return tables.status();
    }
    for (const TableIndexes& table : *tables) {
        const Status agreed =
            table.plain() ? tableAgreement(connection, table) : integrityOfTable(connection, table.table);
        if (!agreed) {
            return agreed;
        }
    }
    return Status::success();
}

Status checkSoundness(const Connection& connection) {
    Result<QList<QVariantList>> findings = rows(connection, QStringLiteral("PRAGMA quick_check"), {});
    if (!findings) {
        // A check that cannot even run is reported as damage too.
        return damaged(findings.message());
    }
    const QString first = findings->isEmpty() ? QString() : findings->first().value(0).toString();
    if (first != u"ok") {
        return damaged(first);
    }
    return indexAgreement(connection);
}

}  // namespace kestrane::store
