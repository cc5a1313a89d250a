/*
 * Runs result queries one at a time through a single stored query, which is replaced for each
 * text. A run goes through delete, create, set parameters, open and read, and the first failing
 * step returns its status. Rows are copied out in full, so the caller gets plain values and no
 * open recordset.
 */
#include "results/stored_query_runner.h"

#include "store/database.h"
#include "store/query_def.h"
#include "store/query_parameter.h"
#include "store/recordset.h"

#include <limits>

namespace kestrane::results {

namespace {

const QString kScratchQuery = QStringLiteral("RQU_LIBRE");

// Each row's values follow the order of `columns`, which is read once before the first move.
store::Result<QueryRows> readAll(store::Recordset& recordset) {
    QueryRows rows;
    rows.columns = recordset.fieldNames();
    auto more = recordset.moveFirst();
    while (more && *more) {
        QVariantList values;
        for (const QString& column : rows.columns) {
            auto value = recordset.field(column);
            if (!value) {
                return value.status();
            }
            values << *value;
        }
        rows.rows << values;
        more = recordset.moveNext();
    }
    // The loop ends both at the last row and on a failed move; only this test tells them apart, so
    // rows read before a failure are not returned as a complete result.
    if (!more) {
        return more.status();
    }
    return rows;
}

}  // namespace

store::Status sup_requete(store::Database& database, const QString& name) {
    if (!database.queryDefNames().contains(name, Qt::CaseSensitive)) {
        return store::Status::success();
    }
    return database.deleteQueryDef(name);
}

StoredQueryRunner::StoredQueryRunner(std::shared_ptr<store::Database> database) : database_(std::move(database)) {}

store::Result<QueryRows> StoredQueryRunner::run(const QString& jetSql, const QVariant& campaign, const QString& level) {
    if (store::Status deleted = sup_requete(*database_, kScratchQuery); !deleted) {
        return deleted;
    }
    auto query = database_->createQueryDef(kScratchQuery, jetSql);
    if (!query) {
        return query.status();
    }
    // The bounds are those of a 16-bit integer, -32768 to 32767.
    const auto number = store::toWholeNumber(campaign, std::numeric_limits<qint16>::min(),
                                             std::numeric_limits<qint16>::max());
    if (!number) {
        return number.status();
    }
    if (store::Status set = query->setParameter(QStringLiteral("NUM_CAMP"), *number); !set) {
        return set;
    }
    // An empty level means that the query has no X_NIV parameter to set.
    if (!level.isEmpty()) {
        if (store::Status set = query->setParameter(QStringLiteral("X_NIV"), level); !set) {
            return set;
        }
    }
    auto recordset = query->openRecordset();
    if (!recordset) {
        return recordset.status();
    }
    return readAll(**recordset);
}

store::Status StoredQueryRunner::runTogether(const std::function<store::Status()>& work) {
    store::Transaction transaction(*database_);
    if (store::Status started = transaction.started(); !started) {
        return started;
    }
    // Failed work returns before commit() is reached.
    if (store::Status done = work(); !done) {
        return done;
    }
    return transaction.commit();
}

}  // namespace kestrane::results
