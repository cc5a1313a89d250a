#pragma once

#include "store/database.h"

#include <QString>

namespace kestrane::store {

// Where a make-table export writes its rows.
struct MakeTableTarget {
    enum class Format { DBaseIV, Excel40, Excel50 };

    Format format = Format::DBaseIV;
    // dBase IV: the folder that receives the table; Excel: the workbook's path.
    QString location;
    // dBase IV: the table name, the file being `name`.dbf as written;
    // Excel: the sheet name.
    QString name;
};

// Runs the Jet SELECT `jetSql` (stored queries it names are read with the
// given parameter values) and writes its columns and rows as a new table of
// the target, as a make-table statement of the program does. The path is an
// argument, never SQL text.
//
// dBase IV: creates `location`/`name`.dbf (with its memo file when a column
// is a memo). Each column's type and width come from its dBase type (see
// dbaseFieldFor); column names are the result's, upper case, cut to 10
// characters. The rows are written in one pass and the file takes its name
// once whole (see dbase::NewDbfTable). Fails, leaving no table, when a table
// of that name exists in any case, when a name or width does not fit dBase,
// and when a value does not fit its field. Returns the rows written.
//
// Excel 4.0 / 5.0: writes the workbook `location` (see
// spreadsheets::writeExcelWorkbook) with the sheet `name`: a first row of
// column names, a name that several columns share being qualified by its table
// (C_ELEVE.NO_CAMP), then the rows. A result larger than a sheet fails before
// anything is written.
Result<qint64> exportMakeTable(Database& database, const QString& jetSql, const ParameterValues& values,
                               const MakeTableTarget& target);

}  // namespace kestrane::store
