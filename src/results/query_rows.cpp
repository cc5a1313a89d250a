/*
 * Copies a statement's whole result into memory and looks values up by column name, so that the
 * rows can be used without the statement.
 */
#include "results/query_rows.h"

namespace kestrane::results {

int QueryRows::column(const QString& name) const {
    // When two columns have the same name, the first one is found.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QVariant QueryRows::value(int row, const QString& name) const {
    const int index = column(name);
    if (index < 0 || row < 0 || row >= rows.size() || index >= rows.at(row).size()) {
        return {};
    }
    return rows.at(row).at(index);
}

Result<QueryRows> readRows(store::Statement& statement) {
    QueryRows rows;
    for (int i = 0; i < statement.columnCount(); ++i) {
        rows.columns << statement.columnName(i);
    }
    Status status;
    while (statement.step(&status)) {
        QVariantList values;
        values.reserve(rows.columns.size());
        for (int i = 0; i < rows.columns.size(); ++i) {
            values << statement.value(i);
        }
        rows.rows << values;
    }
    // step() returns false at the end of the rows and on an error alike; only the status tells
    // them apart, and on an error the rows already read are dropped.
    if (!status) {
        return status;
    }
    return rows;
}

}  // namespace kestrane::results
