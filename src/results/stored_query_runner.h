#pragma once

#include "results/query_rows.h"

#include <memory>

namespace kestrane::store {
class Database;
}

namespace kestrane::results {

// Runs each result query as the scratch stored query RQU_LIBRE: deletes the
// stored query of that exact name, stores it again with the new text, sets
// NUM_CAMP (as a 16-bit whole number) and X_NIV, and reads its rows.
class StoredQueryRunner : public ResultQueryRunner {
public:
    explicit StoredQueryRunner(std::shared_ptr<store::Database> database);

    store::Result<QueryRows> run(const QString& jetSql, const QVariant& campaign,
                                 const QString& level = QString()) override;
    // Runs `work` in one transaction: the scratch query is rewritten once.
    store::Status runTogether(const std::function<store::Status()>& work) override;

private:
    std::shared_ptr<store::Database> database_;
};

// Deletes the stored query named exactly `name` (same case) when there is one.
store::Status sup_requete(store::Database& database, const QString& name);

}  // namespace kestrane::results
