/*
 * Runs each query by storing it under one fixed name, opening it through the data source and
 * copying out all its rows. Every run replaces the stored query and reuses the same data source,
 * so runs must not overlap, and the copy keeps earlier rows independent of later runs. A step that
 * fails ends the run and its status goes back to the caller.
 */
#include "results/data_source_query_runner.h"

#include "store/data_source.h"
#include "store/database.h"
#include "store/query_helpers.h"
#include "store/recordset.h"

namespace kestrane::results {

namespace {

const QString kScratchQuery = QStringLiteral("RQU_LIBRE");

Result<QueryRows> readAll(store::Recordset& recordset) {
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
    // The loop ends both when the rows run out and when a move fails, so the two are told apart
    // here. An empty recordset gives the column names and no rows.
    if (!more) {
        return more.status();
    }
    return rows;
}

}  // namespace

DataSourceQueryRunner::DataSourceQueryRunner(store::DataSource& RQU_LIBRE) : RQU_LIBRE_(RQU_LIBRE) {}

Result<QueryRows> DataSourceQueryRunner::run(const QString& jetSql, const QVariant& campaign, const QString& level) {
    if (Status opened = openAsScratch(jetSql, campaign, level); !opened) {
        return opened;
    }
    return readAll(*RQU_LIBRE_.recordset());
}

Status DataSourceQueryRunner::openAsScratch(const QString& jetSql, const QVariant& campaign, const QString& level) {
    // The name is reused by each run, so the query of the run before has to go before the new one
    // is created.
    if (Status deleted = store::sup_requete(RQU_LIBRE_, kScratchQuery); !deleted) {
        return deleted;
    }
    const QString param = QStringLiteral("NUM_CAMP");
    // An empty level means that the query takes the campaign as its only parameter; otherwise
    // X_NIV is passed too.
    const Status created = level.isEmpty()
                               ? store::DonneRequeteAvecParam(RQU_LIBRE_, kScratchQuery, jetSql, param, campaign)
                               : store::DonneRequeteAvecParam2(RQU_LIBRE_, kScratchQuery, jetSql, param, campaign,
                                                               QStringLiteral("X_NIV"), level);
    if (!created) {
        return created;
    }
    RQU_LIBRE_.setEnabled(true);
    // The check comes after switching on, because that is when the recordset is expected; run()
    // relies on it when it dereferences the recordset.
    if (!RQU_LIBRE_.recordset()) {
        return Status::failure(QStringLiteral("La requête %1 n'a pas de résultat.").arg(kScratchQuery));
    }
    return Status::success();
}

Status DataSourceQueryRunner::runTogether(const std::function<Status()>& work, const QList<ResultQuery>&,
                                          const QVariant&) {
    Result<std::shared_ptr<store::Database>> database = RQU_LIBRE_.database();
    if (!database) {
        return database.status();
    }
    store::Transaction transaction(**database);
    if (Status started = transaction.started(); !started) {
        return started;
    }
    // A failure in `work` returns before the commit, so the transaction is only committed when all
    // the work succeeded.
    if (Status done = work(); !done) {
        return done;
    }
    return transaction.commit();
}

}  // namespace kestrane::results
