/*
 * Runs a query for a test and hands back its first column, as a list of values or as one
 * comma-joined text; failures become gtest expectations, not return values.
 */
#include "support/query_values.h"

#include "store/sqlite_handles.h"
#include "support/succeeded.h"

#include <QStringList>

namespace kestrane {

QVariantList firstColumn(const store::Connection& connection, const QString& query) {
    Result<store::Statement> statement = connection.prepare(query);
    EXPECT_TRUE(succeeded(statement)) << query.toStdString();
    QVariantList values;
    // step() returns false both after the last row and on an error; `stepped` tells the two apart
    // after the loop.
    Status stepped;
    while (statement && statement->step(&stepped)) {
        values.append(statement->value(0));
    }
    EXPECT_TRUE(succeeded(stepped)) << query.toStdString();
    return values;
}

QString joinedFirstColumn(const store::Connection& connection, const QString& query) {
    QStringList texts;
    for (const QVariant& value : firstColumn(connection, query)) {
        texts.append(value.toString());
    }
    return texts.join(u',');
}

}  // namespace kestrane
