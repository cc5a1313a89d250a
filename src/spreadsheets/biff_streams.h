#pragma once

#include "spreadsheets/excel_table.h"

#include <QByteArray>
#include <QString>

namespace kestrane::spreadsheets {

// The bytes of an Excel 4.0 worksheet file (BIFF4): `table` as its cells, the
// first row holding the column names. Numbers are number cells, dates are
// number cells formatted as dates, texts are label cells in Windows-1252.
// `table` must have passed checkExcelLimits.
QByteArray biff4Worksheet(const ExcelTable& table);

// The workbook stream of an Excel 5.0 file (BIFF5), to be stored as the stream
// "Book" of a compound file: one sheet `sheetName` holding `table` as
// biff4Worksheet does. `table` must have passed checkExcelLimits and
// `sheetName` must be a valid sheet name (at most 31 characters).
QByteArray biff5WorkbookStream(const QString& sheetName, const ExcelTable& table);

}  // namespace kestrane::spreadsheets
