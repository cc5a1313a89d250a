#pragma once

#include "store/database.h"

#include <memory>

namespace kestrane::store {

// A stored query of the database with the parameter values set on it. The
// values live in this object only; the name, SQL text and declarations are
// rows of the database and outlive the program.
class QueryDef {
public:
    QueryDef(std::shared_ptr<Database> database, QString name, QString jetSql, QList<QueryParameter> declared);

    const QString& name() const { return name_; }
    const QString& sql() const { return sql_; }
    // Every parameter of the query: its own and those of the stored queries it
    // reads (an ad-hoc query over VIEW_CAMP takes NUM_CAMP and X_NIV).
    Result<QList<QueryParameter>> parameters();

    // Sets a parameter, converted to its declared type (a campaign number given
    // as the text "12" becomes 12). Failure for an unknown name or a value the
    // type cannot hold.
    Status setParameter(const QString& name, const QVariant& value);

    // Gives the stored query a new SQL text, saved in the database at once.
    Status setSql(const QString& jetSql);

    // Runs the query as an action query; returns the number of rows changed.
    Result<qint64> execute();

    // Opens the query's result as a read-only recordset on its first row.
    // `resultRows`, when given, are the rows that the query gives now (read
    // elsewhere on the same data): the recordset starts with them instead of
    // running the query.
    Result<std::unique_ptr<Recordset>> openRecordset(const QList<QVariantList>* resultRows = nullptr);

private:
    Result<CompiledQuery> compile();

    std::shared_ptr<Database> database_;
    QString name_;
    QString sql_;
    QList<QueryParameter> declared_;
    ParameterValues values_;
};

}  // namespace kestrane::store
