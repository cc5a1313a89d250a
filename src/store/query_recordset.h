#pragma once

#include "store/database.h"
#include "store/recordset.h"

#include <map>

namespace kestrane::store {

// Read-only recordset over a compiled query. Rows are read by pages as they
// are visited, so a query of a million rows opens at the cost of its first
// page; the count is one separate COUNT query.
class QueryRecordset : public Recordset {
public:
    static Result<std::unique_ptr<Recordset>> open(std::shared_ptr<Database> database, const CompiledQuery& query,
                                                   const ParameterValues& values);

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
    QueryRecordset(std::shared_ptr<Database> database, CompiledQuery query, ParameterValues values)
        : database_(std::move(database)), query_(std::move(query)), values_(std::move(values)) {}

    Result<Statement> prepare(const QString& prefix, const QString& suffix, const QVariantList& extra);
    Result<std::optional<Row>> rowAt(qint64 position);

    std::shared_ptr<Database> database_;
    CompiledQuery query_;
    ParameterValues values_;
    std::map<qint64, std::vector<QVariantList>> pages_;
    std::optional<qint64> count_;
};

}  // namespace kestrane::store
