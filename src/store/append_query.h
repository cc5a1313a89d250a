#pragma once

#include "platform/status.h"

#include <QList>
#include <QString>

#include <optional>

namespace kestrane::store {

class Database;

// An append of every column of one table to another:
// "INSERT INTO C_ECOLE SELECT ECOLE.* FROM ECOLE".
struct AppendAll {
    QString target;
    QString source;
};

// Recognises an append of all columns; nullopt for any other statement.
std::optional<AppendAll> parseAppendAll(const QString& jetSql);

// A value that an append gives one target column in place of the one it
// would copy: `expression` is SQL in which %1 stands for the copied value
// (the source's, or the column's default where the source lacks the column).
struct AssignedColumn {
    QString column;
    QString expression;
};

// Appends every row of the source table to the target table, column by
// column name. A source column that the target lacks is first added to the
// target with the source column's declared type (the dBase type of an
// attached table, kept for later exports); target columns that the source
// lacks take their default. A null source value in a target column declared
// NOT NULL takes that column's default. All in one transaction: on failure
// neither the columns nor the rows are added. The `assigned` columns take
// their computed values as the rows are appended. Returns the rows appended.
Result<qint64> appendByColumnName(Database& database, const AppendAll& append,
                                  const QList<AssignedColumn>& assigned = {});

}  // namespace kestrane::store
