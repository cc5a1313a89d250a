#pragma once

#include "spreadsheets/excel_table.h"

#include <QString>

namespace kestrane::spreadsheets {

enum class ExcelVersion { Excel40, Excel50 };

// Writes `table` to the workbook `path`: an Excel 4.0 worksheet, or an Excel
// 5.0 workbook (a compound file) with the one sheet `sheetName`. A table that
// does not fit a sheet, or a sheet name Excel refuses, fails before anything
// is written. The file is written under a temporary name beside it and then
// renamed (platform::FileReplacement), so that a failure leaves a previous
// workbook of that name whole and a symbolic link of that name is replaced,
// never written through.
Status writeExcelWorkbook(const QString& path, ExcelVersion version, const QString& sheetName, const ExcelTable& table);

}  // namespace kestrane::spreadsheets
