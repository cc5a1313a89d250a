#pragma once

#include "results/data_source_query_runner.h"
#include "store/reading_threads.h"

#include <memory>
#include <optional>

namespace kestrane::results {

// Runs the result queries of one computation side by side: the queries that
// runTogether() expects start at once on read-only connections of their own
// to the database of RQU_LIBRE, each on one of several threads, and run()
// waits for the one it is asked. The threads, their connections and the
// statements prepared on them are kept for the next computation. What the
// database and the data source hold afterwards is what DataSourceQueryRunner
// leaves: the scratch stored query "RQU_LIBRE" and the recordset of RQU_LIBRE
// are those of the last query run, written in the computation's transaction
// (not written again when the scratch query already holds that text). A query
// that was not expected, or that failed on its thread, runs through the data
// source, and that outcome counts. While the window thread's connection is
// inside a transaction, the reading connections could not see its changes:
// everything then runs through the data source, one query after the other.
class ParallelQueryRunner : public ResultQueryRunner {
public:
    // `RQU_LIBRE` must be open (its database set) and outlive the runner;
    // `threads`: how many queries may run at once.
    explicit ParallelQueryRunner(store::DataSource& RQU_LIBRE, int threads);
    ~ParallelQueryRunner() override;

    Result<QueryRows> run(const QString& jetSql, const QVariant& campaign, const QString& level = QString()) override;
    Status runTogether(const std::function<Status()>& work, const QList<ResultQuery>& expected,
                       const QVariant& campaign) override;

private:
    struct Ahead;
    // A query with its campaign number.
    struct Asked {
        ResultQuery query;
        QVariant campaign;

        friend bool operator==(const Asked&, const Asked&) = default;
    };

    bool canReadAhead() const;
    Status runAhead(Ahead& ahead, const std::function<Status()>& work);
    Result<QueryRows> runInScratch(const Asked& asked);
    // The rows of a query read on a thread, and the parameter values it ran with.
    struct ReadAhead {
        QueryRows rows;
        store::ParameterValues values;
    };
    Status leaveInScratch(const Asked& asked, const ReadAhead& read);

    DataSourceQueryRunner scratch_;
    store::DataSource& RQU_LIBRE_;
    store::ReadingThreads readers_;
    Ahead* ahead_ = nullptr;             // while runTogether() reads ahead
    std::optional<Asked> lastRun_;       // the last query that run() answered
    std::optional<ReadAhead> lastRead_;  // its rows, when read on a thread
    std::optional<Asked> scratchHolds_;  // the query that the scratch query holds
};

}  // namespace kestrane::results
