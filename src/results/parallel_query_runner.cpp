#include "results/parallel_query_runner.h"

#include "store/data_source.h"
#include "store/query_helpers.h"
#include "store/reading_threads.h"

#include <future>
#include <vector>

namespace kestrane::results {

namespace {

const QString kScratchQuery = QStringLiteral("RQU_LIBRE");

}  // namespace

// The expected queries of one runTogether() and their outcomes, each given by
// its reading thread and taken once by run().
struct ParallelQueryRunner::Ahead {
    Ahead(QVariant campaign, QList<ResultQuery> queries)
        : campaign(std::move(campaign)),
          queries(std::move(queries)),
          outcomes(static_cast<std::size_t>(this->queries.size())),
          taken(outcomes.size(), false) {
        for (auto& outcome : outcomes) {
            results.push_back(outcome.get_future());
        }
    }

    // The first query not yet taken that equals `query`, looked for from the
    // one after the last taken (run() asks them in their order).
    std::optional<std::size_t> take(const ResultQuery& query, const QVariant& askedCampaign) {
        if (askedCampaign != campaign) {
            return std::nullopt;
        }
        for (std::size_t step = 0; step < taken.size(); ++step) {
            const std::size_t index = (next + step) % taken.size();
            if (!taken.at(index) && queries.at(static_cast<qsizetype>(index)) == query) {
                taken.at(index) = true;
                next = index + 1;
                return index;
            }
        }
        return std::nullopt;
    }

    QVariant campaign;
    QList<ResultQuery> queries;
    std::vector<std::promise<Result<QueryRows>>> outcomes;
    std::vector<std::future<Result<QueryRows>>> results;
    std::vector<bool> taken;
    std::size_t next = 0;
};

namespace {

// Reads a compiled query whole on a reading thread's connection.
store::ReadingThreads::Task readingTask(store::CompiledQuery query, store::ParameterValues values,
                                        std::promise<Result<QueryRows>>& outcome) {
    return [query = std::move(query), values = std::move(values),
            &outcome](const Result<const store::Connection*>& connection) {
        if (!connection) {
            outcome.set_value(connection.status());
            return;
        }
        Result<store::Statement> statement = store::prepareBound(**connection, query, values);
        outcome.set_value(statement ? readRows(*statement) : Result<QueryRows>(statement.status()));
    };
}

}  // namespace

ParallelQueryRunner::ParallelQueryRunner(store::DataSource& RQU_LIBRE, int threads)
    : scratch_(RQU_LIBRE), RQU_LIBRE_(RQU_LIBRE), threads_(threads) {}

ParallelQueryRunner::~ParallelQueryRunner() = default;

Result<QueryRows> ParallelQueryRunner::run(const QString& jetSql, const QVariant& campaign, const QString& level) {
    const Asked asked{{jetSql, level}, campaign};
    if (ahead_) {
        if (const std::optional<std::size_t> index = ahead_->take(asked.query, campaign)) {
            Result<QueryRows> rows = ahead_->results.at(*index).get();
            if (rows) {
                lastRun_ = asked;
                return rows;
            }
        }
    }
    return runInScratch(asked);
}

Result<QueryRows> ParallelQueryRunner::runInScratch(const Asked& asked) {
    Result<QueryRows> rows = scratch_.run(asked.query.jetSql, asked.campaign, asked.query.level);
    lastRun_ = asked;
    scratchHolds_ = rows ? std::optional<Asked>(asked) : std::nullopt;
    return rows;
}

Status ParallelQueryRunner::openAsScratch(const Asked& asked) {
    Status opened = scratch_.openAsScratch(asked.query.jetSql, asked.campaign, asked.query.level);
    scratchHolds_ = opened ? std::optional<Asked>(asked) : std::nullopt;
    return opened;
}

bool ParallelQueryRunner::canReadAhead() const {
    const Result<std::shared_ptr<store::Database>> database = RQU_LIBRE_.database();
    return database && !(*database)->connection().inTransaction();
}

Status ParallelQueryRunner::runTogether(const std::function<Status()>& work, const QList<ResultQuery>& expected,
                                        const QVariant& campaign) {
    if (expected.isEmpty() || !canReadAhead()) {
        return scratch_.runTogether(work, expected, campaign);
    }
    const std::shared_ptr<store::Database> database = *RQU_LIBRE_.database();
    QStringList texts;
    for (const ResultQuery& query : expected) {
        texts << query.jetSql;
    }
    const Result<QList<store::CompiledQuery>> compiled = database->compileAll(texts, {}, kScratchQuery);
    if (!compiled) {
        // Run through the data source, which reports the failure where it is met.
        return scratch_.runTogether(work, expected, campaign);
    }
    Ahead ahead(campaign, expected);
    QList<store::ReadingThreads::Task> tasks;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QString& level = expected.at(i).level;
        Result<store::ParameterValues> values =
            store::helperParameterValues(compiled->at(i), QStringLiteral("NUM_CAMP"), campaign,
                                         level.isEmpty() ? QString() : QStringLiteral("X_NIV"), level);
        auto& outcome = ahead.outcomes.at(static_cast<std::size_t>(i));
        if (!values) {
            outcome.set_value(values.status());
            continue;
        }
        tasks << readingTask(compiled->at(i), *values, outcome);
    }
    return scratch_.runTogether(
        [&] {
            store::ReadingThreads threads(database->path(), tasks, threads_);
            const Status done = runAhead(ahead, work);
            threads.abandon();
            return done;
        },
        expected, campaign);
}

Status ParallelQueryRunner::runAhead(Ahead& ahead, const std::function<Status()>& work) {
    ahead_ = &ahead;
    lastRun_.reset();
    // While the threads read, the window thread's connection makes the last
    // expected query the scratch query, which it stays after a whole
    // computation. A failure here leaves scratchHolds_ empty: the scratch
    // query is then written again at the end, and that outcome counts.
    static_cast<void>(openAsScratch({ahead.queries.constLast(), ahead.campaign}));
    Status done = work();
    ahead_ = nullptr;
    if (done && lastRun_ && lastRun_ != scratchHolds_) {
        done = openAsScratch(*lastRun_);
    }
    return done;
}

}  // namespace kestrane::results
