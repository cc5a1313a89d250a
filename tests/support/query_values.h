#pragma once

#include <QString>
#include <QVariantList>

namespace kestrane::store {
class Connection;
}  // namespace kestrane::store

namespace kestrane {

// The first column of every row that `query` (SQLite) gives on `connection`,
// in order. A query that cannot run fails the current test.
QVariantList firstColumn(const store::Connection& connection, const QString& query);

// The same values as text, joined by commas.
QString joinedFirstColumn(const store::Connection& connection, const QString& query);

}  // namespace kestrane
