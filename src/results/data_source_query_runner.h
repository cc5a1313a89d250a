#pragma once

#include "results/query_rows.h"

namespace kestrane::store {
class DataSource;
}

namespace kestrane::results {

// Runs each result query through the data source RQU_LIBRE as the scratch
// stored query "RQU_LIBRE": sup_requete, then DonneRequeteAvecParam with
// NUM_CAMP (DonneRequeteAvecParam2 with X_NIV too), then the data source is
// switched on and its recordset read whole.
class DataSourceQueryRunner : public ResultQueryRunner {
public:
    // `RQU_LIBRE` must be open (its database set) and outlive the runner.
    explicit DataSourceQueryRunner(store::DataSource& RQU_LIBRE);

    Result<QueryRows> run(const QString& jetSql, const QVariant& campaign,
                                 const QString& level = QString()) override;
    // Runs `work` in one transaction: the scratch query is written once.
    Status runTogether(const std::function<Status()>& work) override;

private:
    store::DataSource& RQU_LIBRE_;
};

}  // namespace kestrane::results
