#include "results/parallel_query_runner.h"

#include "store/data_source.h"
#include "store/query_def.h"
#include "store/query_helpers.h"
#include "store/query_recordset.h"

#include <future>
#include <vector>

namespace kestrane::results {

namespace {

const QString kScratchQuery = QStringLiteral("RQU_LIBRE");

}  // namespace

// The expected queries of one runTogether(), the parameter values they run
// with, and their outcomes, each given by its reading thread and taken once
// by run().
struct ParallelQueryRunner::Ahead {
    Ahead(QVariant campaign, QList<ResultQuery> queries)
        : campaign(std::move(campaign)),
          queries(std::move(queries)),
          values(static_cast<std::size_t>(this->queries.size())),
          outcomes(values.size()),
          taken(values.size(), false) {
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
    std::vector<store::ParameterValues> values;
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
            &outcome](const Result<store::ReaderConnection*>& reader) {
        if (!reader) {
            outcome.set_value(reader.status());
            return;
        }
        Result<store::StatementLoan> statement = (*reader)->prepare(query, values);
        outcome.set_value(statement ? readRows(**statement) : Result<QueryRows>(statement.status()));
    };
}

// The order in which the threads take the queries: those that group their
// rows first, as they take longest (a sort after the reading), so that no
// long query starts last and keeps the others waiting.
QList<qsizetype> longestFirst(const QList<store::CompiledQuery>& compiled) {
    QList<qsizetype> order;
    for (const bool grouped : {true, false}) {
        for (qsizetype i = 0; i < compiled.size(); ++i) {
            if (store::groupsAtTopLevel(compiled.at(i).sql) == grouped) {
                order << i;
            }
        }
    }
    return order;
}

}  // namespace

ParallelQueryRunner::ParallelQueryRunner(store::DataSource& RQU_LIBRE, int threads)
    : scratch_(RQU_LIBRE), RQU_LIBRE_(RQU_LIBRE), readers_(threads) {}

ParallelQueryRunner::~ParallelQueryRunner() = default;

Result<QueryRows> ParallelQueryRunner::run(const QString& jetSql, const QVariant& campaign, const QString& level) {
    const Asked asked{{jetSql, level}, campaign};
    if (ahead_) {
        if (const std::optional<std::size_t> index = ahead_->take(asked.query, campaign)) {
            Result<QueryRows> rows = ahead_->results.at(*index).get();
            if (rows) {
                lastRun_ = asked;
                lastRead_ = ReadAhead{*rows, ahead_->values.at(*index)};
                return rows;
            }
        }
    }
    return runInScratch(asked);
}

Result<QueryRows> ParallelQueryRunner::runInScratch(const Asked& asked) {
    Result<QueryRows> rows = scratch_.run(asked.query.jetSql, asked.campaign, asked.query.level);
    lastRun_ = asked;
    lastRead_.reset();
    scratchHolds_ = rows ? std::optional<Asked>(asked) : std::nullopt;
    return rows;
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
    for (const qsizetype i : longestFirst(*compiled)) {
        const QString& level = expected.at(i).level;
        Result<store::ParameterValues> values =
            store::helperParameterValues(compiled->at(i), QStringLiteral("NUM_CAMP"), campaign,
                                         level.isEmpty() ? QString() : QStringLiteral("X_NIV"), level);
        auto& outcome = ahead.outcomes.at(static_cast<std::size_t>(i));
        if (!values) {
            outcome.set_value(values.status());
            continue;
        }
        ahead.values.at(static_cast<std::size_t>(i)) = *values;
        tasks << readingTask(compiled->at(i), *values, outcome);
    }
    return scratch_.runTogether(
        [&] {
            readers_.start(database->path(), tasks);
            const Status done = runAhead(ahead, work);
            readers_.finish();
            return done;
        },
        expected, campaign);
}

Status ParallelQueryRunner::runAhead(Ahead& ahead, const std::function<Status()>& work) {
    ahead_ = &ahead;
    lastRun_.reset();
    lastRead_.reset();
    // Another command may have used the scratch query since the last
    // computation: it is written again at the end, and that outcome counts.
    scratchHolds_.reset();
    Status done = work();
    ahead_ = nullptr;
    if (done && lastRun_ && lastRun_ != scratchHolds_) {
        done = lastRead_ ? leaveInScratch(*lastRun_, *lastRead_)
                         : scratch_.openAsScratch(lastRun_->query.jetSql, lastRun_->campaign, lastRun_->query.level);
    }
    return done;
}

// Leaves the scratch query and the data source as the one-by-one computation
// leaves them after `asked`, whose rows the threads read: the stored query is
// written unless it already holds that text (the same trimester computed
// again), and the recordset starts with the rows read.
Status ParallelQueryRunner::leaveInScratch(const Asked& asked, const ReadAhead& read) {
    const Result<std::shared_ptr<store::Database>> database = RQU_LIBRE_.database();
    if (!database) {
        return database.status();
    }
    const Result<bool> held = (*database)->isLatestQueryDef(kScratchQuery, asked.query.jetSql);
    if (!held) {
        return held.status();
    }
    if (!*held) {
        if (Status deleted = store::sup_requete(RQU_LIBRE_, kScratchQuery); !deleted) {
            return deleted;
        }
        if (Result<store::QueryDef> created = (*database)->createQueryDef(kScratchQuery, asked.query.jetSql);
            !created) {
            return created.status();
        }
    }
    Result<store::QueryDef> query = (*database)->queryDef(kScratchQuery);
    if (!query) {
        return query.status();
    }
    for (const auto& [name, value] : read.values) {
        if (Status set = query->setParameter(name, value); !set) {
            return set;
        }
    }
    Result<std::unique_ptr<store::Recordset>> recordset = query->openRecordset(&read.rows.rows);
    if (!recordset) {
        return recordset.status();
    }
    if (Status set = RQU_LIBRE_.setRecordset(std::move(*recordset)); !set) {
        return set;
    }
    RQU_LIBRE_.setEnabled(true);
    scratchHolds_ = asked;
    return Status::success();
}

}  // namespace kestrane::results
