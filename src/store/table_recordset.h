#pragma once

#include "store/database.h"
#include "store/recordset.h"

namespace kestrane::store {

// Recordset over one table, in the table's order (rowid), updatable. Every
// move is one indexed statement on the rowid, so even a table of millions of
// rows opens at once and holds nothing in memory but its current row.
class TableRecordset : public Recordset {
public:
    static Result<std::unique_ptr<Recordset>> open(std::shared_ptr<Database> database, const QString& table);

    bool updatable() const override { return true; }

protected:
    Result<std::optional<Row>> fetchEnd(Direction direction) override;
    Result<std::optional<Row>> fetchFrom(const QVariant& key, int distance, Direction direction) override;
    Result<std::optional<Row>> fetchMatch(const QString& condition, const QVariantList& values,
                                          Direction direction) override;
    Result<std::optional<Row>> fetchKey(const QVariant& key) override;
    Result<qint64> countRows() override;
    Status writeRow(const std::optional<QVariant>& key, const QVariantList& values,
                    const std::set<int>& fields) override;

private:
    TableRecordset(std::shared_ptr<Database> database, QString table, QString rowId)
        : database_(std::move(database)), table_(std::move(table)), rowId_(std::move(rowId)) {}

    Result<std::optional<Row>> fetchOne(const QString& tail, const QVariantList& values);

    std::shared_ptr<Database> database_;
    QString table_;  // quoted
    QString rowId_;  // the row id's name that no column shadows
};

}  // namespace kestrane::store
