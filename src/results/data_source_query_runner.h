#pragma once

#include "results/query_rows.h"

namespace kestrane::store {
class DataSource;
}  // namespace kestrane::store

namespace kestrane::results {

// Runs each result query through the data source RQU_LIBRE as the scratch
// stored query "RQU_LIBRE": sup_requete, then DonneRequeteAvecParam with
// NUM_CAMP (DonneRequeteAvecParam2 with X_NIV too), then the data source is
// switched on and its recordset read whole.
class DataSourceQueryRunner : public ResultQueryRunner {
public:
    // `RQU_LIBRE` must be open (its database set) and outlive the runner.
    explicit DataSourceQueryRunner(store::DataSource& RQU_LIBRE);

    Result<QueryRows> run(const QString& jetSql, const QVariant& campaign, const QString& level = QString()) override;
    // Runs `work` in one transaction: the scratch query is written once. The
    // queries run one after the other as `work` asks for them.
    Status runTogether(const std::function<Status()>& work, const QList<ResultQuery>& expected,
                       const QVariant& campaign) override;

    // Makes the query the scratch stored query and the result of the data
    // source, as run() does, without reading its rows.
    Status openAsScratch(const QString& jetSql, const QVariant& campaign, const QString& level);

private:
    store::DataSource& RQU_LIBRE_;
};

}  // namespace kestrane::results
