#pragma once

#include "platform/status.h"
#include "store/sqlite_handles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace kestrane::results {

// The rows of one result query, read whole: its column names and values.
struct QueryRows {
    QStringList columns;
    QList<QVariantList> rows;

    // Index of a column, matched without regard to case; -1 when absent.
    int column(const QString& name) const;
    // Value of a column of row `row`; null for an unknown column.
    QVariant value(int row, const QString& name) const;
};

// Every row of the statement's result, read to its end.
Result<QueryRows> readRows(store::Statement& statement);

// One result query: its Jet text and, for a query over VIEW_CAMP, its level.
struct ResultQuery {
    QString jetSql;
    QString level;

    friend bool operator==(const ResultQuery&, const ResultQuery&) = default;
};

// Runs the fixed result queries on the selected campaign's views.
class ResultQueryRunner {
public:
    virtual ~ResultQueryRunner() = default;

    // Runs `jetSql` with the parameter NUM_CAMP = `campaign` and, when `level`
    // is not empty, X_NIV = `level`; returns every row of the result.
    virtual Result<QueryRows> run(const QString& jetSql, const QVariant& campaign,
                                  const QString& level = QString()) = 0;

    // Runs `work`, a series of run() calls, so that the changes they make to
    // the database are written once, at the end, and not at all when it
    // fails. `expected` lists the queries that `work` is likely to run, in
    // their order, all with NUM_CAMP = `campaign`: a runner may start them
    // ahead; run() returns the same rows either way.
    virtual Status runTogether(const std::function<Status()>& work, const QList<ResultQuery>& expected,
                               const QVariant& campaign) = 0;
};

}  // namespace kestrane::results
