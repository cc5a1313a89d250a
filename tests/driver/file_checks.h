#pragma once

#include <QString>
#include <QStringList>

namespace kestrane::driver {

// The checks of files that the program wrote. Each returns false with `error`
// saying what was found instead. Paths are absolute.

// The file's bytes are `expected` written in Windows-1252, where "{work}"
// stands for the work folder (with its trailing '/').
bool expectFileBytes(const QString& path, const QString& expected, const QString& workFolder, QString& error);

// The entries of the folder (hidden ones included), sorted, are `expected`.
bool expectEntries(const QString& folder, const QStringList& expected, QString& error);

// The dBase file, read by the outside reader dbfread, has the columns and
// rows of the SQLite `query` on `databasePath`, in order: the same column
// names, and values equal once texts lose their trailing blanks, dates are
// written YYYY-MM-DD and null and blank numbers are empty.
bool expectDbfread(const QString& path, const QString& databasePath, const QString& query, QString& error);

// Every text of `expected` occurs in the Excel 4.0 or 5.0 workbook read by
// xlrd: a line "sheet NAME" for its first sheet, then one line per row with
// the cells separated by TABs (whole numbers without decimals, dates
// YYYY-MM-DD).
bool expectXlsText(const QString& path, const QStringList& expected, QString& error);

// Every text of `expected` occurs in the text of the PDF file read by
// pdftotext (poppler) or of the RTF file read by unrtf (which writes runs of
// blanks as one and leaves headers and footers out).
bool expectPdfText(const QString& path, const QStringList& expected, QString& error);
bool expectRtfText(const QString& path, const QStringList& expected, QString& error);

}  // namespace kestrane::driver
