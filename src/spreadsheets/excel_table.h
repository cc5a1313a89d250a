#pragma once

#include "platform/status.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace kestrane::spreadsheets {

// The columns and rows of one sheet, as an Excel export writes them: a first
// row of column names, then one row per record. A value is a number, a QDate,
// a text, or null (an empty cell).
struct ExcelTable {
    QStringList columns;
    QList<QVariantList> rows;
};

// The most an Excel 4.0 or 5.0 sheet holds.
inline constexpr int kExcelMaxRows = 16384;  // the row of column names included
inline constexpr int kExcelMaxColumns = 256;
inline constexpr int kExcelMaxTextLength = 255;

// Fails with a message for the user when `table` does not fit a sheet: too
// many rows or columns, or a text (a column name included) longer than a cell
// holds. Nothing is ever cut to fit.
Status checkExcelLimits(const ExcelTable& table);

}  // namespace kestrane::spreadsheets
