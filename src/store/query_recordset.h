#pragma once

#include "store/database.h"
#include "store/recordset.h"

#include <map>

namespace kestrane::store {

// Read-only recordset over a compiled query. Rows are read by pages as they
// are visited; a query opens at the cost of its first row alone, the rest of
// the first page is read when a move leaves that row. The count is one
// separate COUNT query.
class QueryRecordset : public Recordset {
public:
    // `resultRows`, when given, are the rows that the query gives now: the
    // first page is taken from them instead of being read.
    static Result<std::unique_ptr<Recordset>> open(std::shared_ptr<Database> database, const CompiledQuery& query,
                                                   const ParameterValues& values,
                                                   const QList<QVariantList>* resultRows = nullptr);

    bool updatable() const override { return false; }

protected:
    Result<std::optional<Row>> fetchEnd(Direction direction) override;
    Result<std::optional<Row>> fetchFrom(const QVariant& key, int distance, Direction direction) override;
    Result<std::optional<Row>> fetchMatch(const QString& condition, const QVariantList& values,
                                          Direction direction) override;
    Result<std::optional<Row>> fetchKey(const QVariant& key) override;
    Result<qint64> countRows() override;
    void forgetCache() override;
    Status writeRow(const std::optional<QVariant>& key, const QVariantList& values,
                    const std::set<int>& fields) override;

private:
    QueryRecordset(std::shared_ptr<Database> database, CompiledQuery query, ParameterValues values);

    // Rows read from one page of the result; `complete` when every row of the
    // page is there (a page read for its first row alone is not).
    struct Page {
        std::vector<QVariantList> rows;
        bool complete = true;
    };

    Result<Statement> prepare(const QString& prefix, const QString& suffix, const QVariantList& extra);
    Result<Page> readPage(qint64 page, qint64 rows);
    Result<std::optional<Row>> rowAt(qint64 position);

    std::shared_ptr<Database> database_;
    CompiledQuery query_;
    ParameterValues values_;
    std::map<qint64, Page> pages_;
    std::optional<qint64> count_;
    // The query groups its rows: its first row costs the whole result.
    bool grouped_ = false;
};

// True when the outermost SELECT of `sql` (SQLite SQL) has a GROUP BY, one
// inside parentheses or quotes not counting.
bool groupsAtTopLevel(const QString& sql);

}  // namespace kestrane::store
